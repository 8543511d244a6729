// Differential: whatever datagram the link reads as an object is RFC 8259 JSON that a strict
// parser reads to the same values.

#include "LinkInvariants.h"
#include "link/LinkTransport.h"
#include "support/StrictJson.h"

#include <optional>

namespace
{
using velmora::test::Json;

std::string shown(const juce::var& value)
{
    return velmora::link::toJsonText(value).toStdString() + (value.isDouble() ? " (" + juce::String(static_cast<double>(value), 20).toStdString() + ")" : "");
}

// Where the link's value differs from the strict parser's, or nothing.
std::optional<std::string> difference(const juce::var& value, const Json& strict, const std::string& path = "$")
{
    const auto differs = [&] { return path + ": link " + shown(value) + ", strict " + strict.dump(-1, ' ', false, Json::error_handler_t::replace); };
    switch (strict.type())
    {
        case Json::value_t::null: return value.isVoid() ? std::nullopt : std::optional(differs());
        case Json::value_t::boolean: return value.isBool() && static_cast<bool>(value) == strict.get<bool>() ? std::nullopt : std::optional(differs());
        case Json::value_t::string: return value.isString() && value.toString().toStdString() == strict.get<std::string>() ? std::nullopt : std::optional(differs());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            if (value.isInt() || value.isInt64())
            {
                const auto integer = static_cast<juce::int64>(value);
                const bool same = strict.is_number_unsigned() ? integer >= 0 && static_cast<std::uint64_t>(integer) == strict.get<std::uint64_t>()
                                                              : integer == strict.get<std::int64_t>();
                return same ? std::nullopt : std::optional(differs());
            }
            return value.isDouble() && static_cast<double>(value) == strict.get<double>() ? std::nullopt : std::optional(differs());
        case Json::value_t::number_float:
            return value.isDouble() && static_cast<double>(value) == strict.get<double>() ? std::nullopt : std::optional(differs());
        case Json::value_t::array:
        {
            const auto* elements = value.getArray();
            if (elements == nullptr || static_cast<std::size_t>(elements->size()) != strict.size())
                return differs();
            for (std::size_t i = 0; i < strict.size(); ++i)
                if (auto d = difference(elements->getReference(static_cast<int>(i)), strict[i], path + "[" + std::to_string(i) + "]"))
                    return d;
            return std::nullopt;
        }
        case Json::value_t::object:
        {
            auto* object = value.getDynamicObject();
            if (object == nullptr || static_cast<std::size_t>(object->getProperties().size()) != strict.size())
                return differs();
            int i = 0;
            for (const auto& [key, member] : strict.items())
            {
                const auto& properties = object->getProperties();
                if (properties.getName(i).toString().toStdString() != key)
                    return path + ": member " + std::to_string(i) + " is " + properties.getName(i).toString().toStdString() + ", strict " + key;
                if (auto d = difference(properties.getValueAt(i), member, path + "." + key))
                    return d;
                ++i;
            }
            return std::nullopt;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded: return differs();
    }
    return differs();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    const auto* text = reinterpret_cast<const char*>(data);
    const auto value = link::parseDatagram(text, static_cast<int>(size));
    if (! value.isObject())
        return 0;

    const auto strict = test::parseStrictly(std::string(text, size));
    if (! strict)
        fuzz::fail("what the link reads as an object is JSON", std::string(text, size));
    if (const auto where = difference(value, *strict))
        fuzz::fail("the link reads the values a strict parser reads", *where);
    return 0;
}
