/*
 * Turns a tree of juce::var values into JSON text. One std::string is passed by reference through
 * the whole walk: writeValue picks the form by the value's type, appends to that string, and calls
 * itself through writeSequence for array elements and object members. The tree must not contain
 * itself, because nothing here limits the recursion.
 */
#include "link/JsonText.h"

#include "plugin/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace velmora::link
{
namespace
{
// The string's UTF-8 bytes, with quotes, backslashes and every byte below 0x20 escaped.
void writeString(std::string& out, const juce::String& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, because as a signed char the bytes of a multi-byte character would be
        // negative, pass the test for control characters below and be escaped one by one.
        const auto c = static_cast<unsigned char>(*p);
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xf];
                }
                else
                    out += static_cast<char>(c);
        }
    }
    out += '"';
}

void writeValue(std::string& out, const juce::var& value);

template <typename Items, typename WriteItem>
void writeSequence(std::string& out, char open, char close, const Items& items, WriteItem&& writeItem)
{
    out += open;
    bool first = true;
    for (const auto& item : items)
    {
        if (! first)
            out += ", ";
        first = false;
        writeItem(item);
    }
    out += close;
}

// An infinite or NaN double fails the double branch, is neither array nor object, and so reaches
// the final else.
void writeValue(std::string& out, const juce::var& value)
{
    if (value.isString())
        writeString(out, value.toString());
    else if (value.isBool())
        out += static_cast<bool>(value) ? "true" : "false";
    else if (value.isInt() || value.isInt64())
    {
        // The longest int64, -9223372036854775808, takes 20 characters, so to_chars can't run out
        // of room; it writes no terminator, hence the end pointer.
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof(digits), static_cast<juce::int64>(value)).ptr);
    }
    else if (value.isDouble() && std::isfinite(static_cast<double>(value)))
        out += plugin::text::serialisedDouble(value);
    else if (const auto* array = value.getArray())
        writeSequence(out, '[', ']', *array, [&](const juce::var& element) { writeValue(out, element); });
    else if (auto* object = value.getDynamicObject())
        writeSequence(out, '{', '}', object->getProperties(), [&](const juce::NamedValueSet::NamedValue& property) {
            writeString(out, property.name.toString());
            out += ": ";
            writeValue(out, property.value);
        });
    else
        out += "null";
}
} // namespace

juce::String toJsonText(const juce::var& value)
{
    std::string out;
    out.reserve(1024); // a status document with its result fits
    writeValue(out, value);
    return juce::String::fromUTF8(out.data(), static_cast<int>(out.size()));
}

} // namespace velmora::link
