// Differential, both ways: whatever the link reads is RFC 8259 JSON that a strict parser reads
// to the same values (the members the link knows, in order), and whatever a strict parser reads
// within the link's limits the link reads too.

#include "LinkInvariants.h"
#include "link/JsonReader.h"
#include "link/LinkKeys.h"
#include "link/LinkTransport.h"
#include "support/StrictJson.h"

#include <cmath>
#include <optional>

namespace
{
using velmora::test::Json;

// The JSON text of a value for a failure report. A double is followed by the same number with 20
// decimal places, since two doubles that differ in their last bits can look alike in shorter text.
std::string shown(const juce::var& value)
{
    return velmora::link::toJsonText(value).toStdString() + (value.isDouble() ? " (" + juce::String(static_cast<double>(value), 20).toStdString() + ")" : "");
}

// Where the link's value differs from the strict parser's, or nothing.
std::optional<std::string> difference(const juce::var& value, const Json& strict, const std::string& path = "$")
{
    // Built only when a mismatch is reported. Invalid UTF-8 in the strict value is replaced,
    // because dump() throws on it by default and would hide the real finding.
    const auto differs = [&] { return path + ": link " + shown(value) + ", strict " + strict.dump(-1, ' ', false, Json::error_handler_t::replace); };
    // The strict parser's type picks the rule, and each rule checks the link's type before
    // converting, since a juce::var converts between types silently: without isBool() the number 1
    // would pass for true.
    switch (strict.type())
    {
        case Json::value_t::null: return value.isVoid() ? std::nullopt : std::optional(differs());
        case Json::value_t::boolean: return value.isBool() && static_cast<bool>(value) == strict.get<bool>() ? std::nullopt : std::optional(differs());
        case Json::value_t::string: return value.isString() && value.toString().toStdString() == strict.get<std::string>() ? std::nullopt : std::optional(differs());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            if (value.isInt() || value.isInt64())
            {
                // A whole number may arrive as an integer or as a double. 18446744073709551615 is
                // beyond int64, so only the double comparison below can accept it.
                const auto integer = static_cast<juce::int64>(value);
                // The sign is tested before the cast: otherwise a link value of -1 would turn into
                // 18446744073709551615 and equal that unsigned number.
                const bool same = strict.is_number_unsigned() ? integer >= 0 && static_cast<std::uint64_t>(integer) == strict.get<std::uint64_t>()
                                                              : integer == strict.get<std::int64_t>();
                return same ? std::nullopt : std::optional(differs());
            }
            return value.isDouble() && static_cast<double>(value) == strict.get<double>() ? std::nullopt : std::optional(differs());
        case Json::value_t::number_float:
            // Compared exactly, with no tolerance: both parsers must arrive at the same double. A
            // link that read 1.0 as the integer 1 would fail here too.
            return value.isDouble() && static_cast<double>(value) == strict.get<double>() ? std::nullopt : std::optional(differs());
        case Json::value_t::array:
        {
            const auto* elements = value.getArray();
            // Equal sizes are settled first, so the index below stays within both arrays.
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
            if (object == nullptr)
                return differs();
            // Counts only the members the link knows, and so is the index into its properties. For
            // an unknown name, a known A, another unknown name and a known B, A is compared with
            // property 0 and B with property 1.
            int i = 0;
            for (const auto& [key, member] : strict.items())
            {
                if (velmora::link::keys::find(key) == nullptr)
                    continue; // the link leaves out names it does not know
                const auto& properties = object->getProperties();
                if (i >= properties.size())
                    return path + ": the link lacks " + key;
                if (properties.getName(i).toString().toStdString() != key)
                    return path + ": member " + std::to_string(i) + " is " + properties.getName(i).toString().toStdString() + ", strict " + key;
                if (auto d = difference(properties.getValueAt(i), member, path + "." + key))
                    return d;
                ++i;
            }
            // Properties left over after the last known member are the link's own invention: three
            // properties with i at 2 is a difference.
            return i == object->getProperties().size() ? std::nullopt : std::optional(path + ": the link has members the text lacks");
        }
        case Json::value_t::binary:
        case Json::value_t::discarded: return differs();
    }
    return differs();
}

// Whether JSON text stays within what the link reads (see readJson): nesting, numbers within a
// double's range, no member named "" and no U+0000; false for text that is no JSON. A SAX
// reading sees the text as written, repeated names too.
class WithinTheLinksLimits final : public nlohmann::json_sax<Json>
{
public:
    static bool check(const std::string& text)
    {
        WithinTheLinksLimits limits;
        // Both raw text tests come before parsing because the parser would skip a leading byte
        // order mark and take a NUL byte for the end of the input. `limits.within` is read last,
        // once the parse has filled it in.
        return text.rfind("\xef\xbb\xbf", 0) != 0 && text.find('\0') == std::string::npos
            && Json::sax_parse(text, &limits) && limits.within;
    }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    // A number such as 1e999 has no finite double, so text holding it is outside the limits.
    bool number_float(number_float_t value, const string_t&) override { return keep(std::isfinite(value)); }
    bool string(string_t& text) override { return keep(text.find('\0') == string_t::npos); }
    bool binary(binary_t&) override { return keep(false); }
    bool start_object(std::size_t) override { return nest(); }
    bool key(string_t& name) override { return keep(! name.empty() && name.find('\0') == string_t::npos); }
    bool end_object() override { --depth; return true; }
    bool start_array(std::size_t) override { return nest(); }
    bool end_array() override { --depth; return true; }
    // Stops the parse, which makes sax_parse and with it check() return false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Returns true even for a broken limit, so the parse goes on. `within` can't become true again
    // once it is false.
    bool keep(bool allowed) { within = within && allowed; return true; }
    // The depth is raised before the comparison, so exactly kMaxJsonNesting levels pass and one
    // more fails. Closing lowers it again: [[],[]] reaches 2, not 3.
    bool nest() { return keep(++depth <= velmora::link::kMaxJsonNesting); }

    int depth = 0; // open objects and arrays
    bool within = true;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = link::readJson(text.data(), static_cast<int>(size), link::kMaxJsonNesting);
    if (! value)
    {
        // A refusal is a finding only for text the link had to read. Malformed or oversized input
        // is an ordinary run.
        if (WithinTheLinksLimits::check(text))
            fuzz::fail("JSON within the link's limits is read", text);
        return 0;
    }

    const auto strict = test::parseStrictly(text);
    if (! strict)
        fuzz::fail("what the link reads is JSON", text);
    // fail() doesn't return, so `strict` holds a value here.
    if (const auto where = difference(*value, *strict))
        fuzz::fail("the link reads the values a strict parser reads", *where);
    return 0;
}
