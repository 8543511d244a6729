#include "plugin/JuceCompat.h"

#include <string>

namespace velmora::compat
{
namespace
{
// The value of four hex digits, or -1 when one of them is not a hex digit.
int hexUnit(const char* p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(p[i]));
        if (digit < 0)
            return -1;
        value = (value << 4) | digit;
    }
    return value;
}

void appendUtf8(std::string& out, juce::uint32 codePoint)
{
    char bytes[4] = {};
    juce::CharPointer_UTF8 writer(bytes);
    writer.write(static_cast<juce::juce_wchar>(codePoint));
    out.append(bytes, static_cast<size_t>(writer.getAddress() - bytes));
}
} // namespace

juce::String rfc8259Escapes(const juce::String& json, bool rawNonAscii)
{
    const std::string in(json.toRawUTF8());
    std::string out;
    out.reserve(in.size());

    for (size_t i = 0; i < in.size(); ++i)
    {
        const bool escape = in[i] == '\\' && i + 1 < in.size();
        if (escape && in[i + 1] == 'a')
        {
            out += "\\u0007";
            ++i;
            continue;
        }
        const int unit = rawNonAscii && escape && in[i + 1] == 'u' && i + 6 <= in.size() ? hexUnit(&in[i + 2]) : -1;
        if (unit < 0x7f)
        {
            out += in[i];
            if (escape)
                out += in[++i]; // keep the escaped character with its backslash
            continue;
        }

        auto codePoint = static_cast<juce::uint32>(unit);
        i += 5;
        const bool highSurrogate = unit >= 0xd800 && unit < 0xdc00;
        if (highSurrogate && i + 6 < in.size() && in[i + 1] == '\\' && in[i + 2] == 'u')
        {
            const int low = hexUnit(&in[i + 3]);
            if (low >= 0xdc00 && low < 0xe000)
            {
                codePoint = 0x10000u + (static_cast<juce::uint32>(unit - 0xd800) << 10) + static_cast<juce::uint32>(low - 0xdc00);
                i += 6;
            }
        }
        appendUtf8(out, codePoint);
    }
    return juce::String::fromUTF8(out.data(), static_cast<int>(out.size()));
}

juce::String toSingleLineJson(const juce::var& value)
{
    return rfc8259Escapes(juce::JSON::toString(value, true, 15), JUCE_MAJOR_VERSION < 8);
}

juce::Font makeFont(const juce::String& typefaceName, float height, bool bold)
{
    const int style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font(juce::FontOptions(typefaceName, height, style));
#else
    return juce::Font(typefaceName, height, style);
#endif
}

juce::Font makeFont(juce::Typeface::Ptr typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font(juce::FontOptions(typeface).withHeight(height));
#else
    return juce::Font(typeface).withHeight(height);
#endif
}

} // namespace velmora::compat
