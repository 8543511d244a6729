#include "link/JsonReader.h"

#include "link/LinkKeys.h"

#include <charconv>
#include <string>

namespace velmora::link
{
namespace
{
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void appendUtf8(std::string& out, juce::juce_wchar codePoint)
{
    char bytes[4] = {};
    juce::CharPointer_UTF8 writer(bytes);
    writer.write(codePoint);
    out.append(bytes, static_cast<std::size_t>(writer.getAddress() - bytes));
}

// Whether a number literal outside a double's range lies above it rather than below: its
// decimal order of magnitude (the digits before the point, or minus the zeros after it, plus
// the exponent) is positive.
bool isAboveDoubleRange(const std::string& literal)
{
    const auto exponentMark = std::min(literal.find_first_of("eE"), literal.size());
    const auto point = std::min(literal.find('.'), exponentMark);
    const auto firstSignificant = literal.find_first_of("123456789");
    if (firstSignificant >= exponentMark)
        return false; // zero
    const auto order = firstSignificant < point ? static_cast<long long>(point - firstSignificant)
                                                : -static_cast<long long>(firstSignificant - point - 1);
    long long exponent = 0;
    for (auto i = literal.find_first_of("0123456789", exponentMark); i < literal.size(); ++i)
        exponent = std::min(exponent * 10 + (literal[i] - '0'), 1'000'000'000LL);
    const bool negativeExponent = literal.find('-', exponentMark) != std::string::npos;
    return order + (negativeExponent ? -exponent : exponent) > 0;
}

// The value of a JSON number literal as JUCE's parser would type it, but exact: an integer
// that fits 64 bits as int or int64, anything else as the nearest double (zero below the
// range); nothing for a number above a double's range, a limit RFC 8259 allows and strict
// parsers set.
std::optional<juce::var> numberValue(const std::string& literal)
{
    const auto* first = literal.data();
    const auto* last = first + literal.size();
    if (literal.find_first_of(".eE") == std::string::npos)
    {
        juce::int64 integer = 0;
        constexpr juce::int64 kIntLimit = juce::int64(1) << 31;
        if (const auto [end, error] = std::from_chars(first, last, integer); error == std::errc() && end == last)
            return -kIntLimit < integer && integer < kIntLimit ? juce::var(static_cast<int>(integer)) : juce::var(integer);
    }
    double value = 0.0;
    if (std::from_chars(first, last, value).ec != std::errc::result_out_of_range)
        return value;
    if (isAboveDoubleRange(literal))
        return std::nullopt;
    return literal[0] == '-' ? -0.0 : 0.0;
}

// A repeated member keeps its first place and takes its last value. (DynamicObject::setProperty
// would keep an old value that merely compares equal, as 0.04000000000000001 does to
// 0.04000000000000002 within JUCE's tolerance.)
void setMember(juce::DynamicObject& object, const juce::Identifier& name, const juce::var& value)
{
    auto& members = object.getProperties();
    if (auto* existing = members.getVarPointer(name))
        *existing = value;
    else
        members.set(name, value);
}

// A cursor over the text that reads one production of the grammar at a time; each read
// returns false, and the whole text is refused, as soon as something is not JSON.
class Reader
{
public:
    Reader(const char* text, int numBytes, int maxNesting)
        : p(reinterpret_cast<const unsigned char*>(text)), end(p + numBytes), depthLeft(maxNesting)
    {
    }

    std::optional<juce::var> readWholeText()
    {
        juce::var value;
        skipWhitespace();
        if (! readValue(value))
            return std::nullopt;
        skipWhitespace();
        if (p != end)
            return std::nullopt;
        return value;
    }

private:
    bool readValue(juce::var& value)
    {
        if (p == end)
            return false;
        switch (*p)
        {
            case '{': return readNested(value, true);
            case '[': return readNested(value, false);
            case '"': return readStringValue(value);
            case 't': return readWord("true", true, value);
            case 'f': return readWord("false", false, value);
            case 'n': return readWord("null", juce::var(), value);
            default: return readNumber(value);
        }
    }

    // An object or an array, one level deeper.
    bool readNested(juce::var& value, bool isObject)
    {
        if (depthLeft == 0)
            return false;
        --depthLeft;
        ++p;
        const bool whole = isObject ? readObject(value) : readArray(value);
        ++depthLeft;
        return whole;
    }

    bool readObject(juce::var& value)
    {
        auto* object = new juce::DynamicObject();
        value = juce::var(object);
        return readItems('}', [&] {
            std::string name;
            juce::var member;
            if (! readString(name) || name.empty())
                return false;
            skipWhitespace();
            if (! accept(':'))
                return false;
            skipWhitespace();
            if (! readValue(member))
                return false;
            if (const auto* key = keys::find(name))
                setMember(*object, *key, member);
            return true;
        });
    }

    bool readArray(juce::var& value)
    {
        value = juce::Array<juce::var>();
        auto* elements = value.getArray();
        return readItems(']', [&] {
            juce::var element;
            if (! readValue(element))
                return false;
            elements->add(element);
            return true;
        });
    }

    // Items separated by commas, none after the last, then `close`.
    template <typename ReadItem>
    bool readItems(unsigned char close, ReadItem&& readItem)
    {
        skipWhitespace();
        if (accept(close))
            return true;
        for (;;)
        {
            if (! readItem())
                return false;
            skipWhitespace();
            if (accept(close))
                return true;
            if (! accept(','))
                return false;
            skipWhitespace();
        }
    }

    bool readWord(const char* word, const juce::var& meaning, juce::var& value)
    {
        for (; *word != 0; ++word, ++p)
            if (p == end || *p != static_cast<unsigned char>(*word))
                return false;
        value = meaning;
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(juce::var& value)
    {
        const auto* start = p;
        accept('-');
        if (accept('0'))
        {
            if (p != end && isDigit(*p))
                return false;
        }
        else if (! readDigits())
            return false;
        if (accept('.') && ! readDigits())
            return false;
        if (accept('e') || accept('E'))
        {
            if (! accept('+'))
                accept('-');
            if (! readDigits())
                return false;
        }
        const auto number = numberValue(std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start)));
        if (number)
            value = *number;
        return number.has_value();
    }

    bool readDigits()
    {
        const auto* start = p;
        while (p != end && isDigit(*p))
            ++p;
        return p != start;
    }

    bool readStringValue(juce::var& value)
    {
        std::string text;
        if (! readString(text))
            return false;
        value = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
        return true;
    }

    // A string's characters as UTF-8, escapes decoded.
    bool readString(std::string& text)
    {
        if (! accept('"'))
            return false;
        while (p != end)
        {
            const unsigned char c = *p;
            if (c < 0x20)
                return false;
            if (c >= 0x80)
            {
                if (! readUtf8Sequence(text))
                    return false;
                continue;
            }
            ++p;
            if (c == '"')
                return true;
            if (c != '\\')
                text += static_cast<char>(c);
            else if (! readEscape(text))
                return false;
        }
        return false;
    }

    // After the backslash.
    bool readEscape(std::string& text)
    {
        if (p == end)
            return false;
        const unsigned char c = *p++;
        switch (c)
        {
            case '"': case '\\': case '/': text += static_cast<char>(c); return true;
            case 'b': text += '\b'; return true;
            case 'f': text += '\f'; return true;
            case 'n': text += '\n'; return true;
            case 'r': text += '\r'; return true;
            case 't': text += '\t'; return true;
            case 'u': return readEscapedCodePoint(text);
            default: return false;
        }
    }

    // After "\u": four hex digits, and for a high surrogate the escaped low one after it.
    bool readEscapedCodePoint(std::string& text)
    {
        const int unit = readHexUnit();
        if (unit <= 0 || (unit >= 0xdc00 && unit < 0xe000))
            return false; // broken, U+0000, or a low surrogate on its own
        if (unit < 0xd800 || unit >= 0xdc00)
        {
            appendUtf8(text, static_cast<juce::juce_wchar>(unit));
            return true;
        }
        if (! (accept('\\') && accept('u')))
            return false;
        const int low = readHexUnit();
        if (low < 0xdc00 || low >= 0xe000)
            return false;
        appendUtf8(text, static_cast<juce::juce_wchar>(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00)));
        return true;
    }

    int readHexUnit()
    {
        int unit = 0;
        for (int i = 0; i < 4; ++i, ++p)
        {
            if (p == end)
                return -1;
            const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(*p));
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    // One multi-byte UTF-8 character, copied: the shortest form of a code point up to
    // U+10FFFF that is no surrogate (RFC 3629).
    bool readUtf8Sequence(std::string& text)
    {
        const unsigned char lead = *p;
        int length = 0;
        std::uint32_t codePoint = 0, smallest = 0;
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2, codePoint = lead & 0x1fu, smallest = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3, codePoint = lead & 0x0fu, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
        else
            return false;
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3fu);
        }
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint < 0xe000))
            return false;
        text.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        p += length;
        return true;
    }

    void skipWhitespace()
    {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool accept(unsigned char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    const unsigned char* p;
    const unsigned char* const end;
    int depthLeft;
};
} // namespace

std::optional<juce::var> readJson(const char* text, int numBytes, int maxNesting)
{
    return Reader(text, numBytes, maxNesting).readWholeText();
}

} // namespace velmora::link
