#include "link/JuceJsonInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora::link
{
namespace
{
// The value of the four hex digits at `from`, or -1.
int hexUnit(const std::string& text, std::size_t from)
{
    if (from + 4 > text.size())
        return -1;
    int unit = 0;
    for (std::size_t i = from; i < from + 4; ++i)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[i]));
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The code point of the escaped surrogate pair at `i` ("\ud83c\udfb5"), or 0.
juce::juce_wchar escapedSurrogatePair(const std::string& json, std::size_t i)
{
    if (json.size() < i + 12 || json[i] != '\\' || json[i + 1] != 'u' || json[i + 6] != '\\' || json[i + 7] != 'u')
        return 0;
    const int high = hexUnit(json, i + 2), low = hexUnit(json, i + 8);
    if (high < 0xd800 || high >= 0xdc00 || low < 0xdc00 || low >= 0xe000)
        return 0;
    return static_cast<juce::juce_wchar>(0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00));
}

// Follows JSON's double-quoted strings through a text, one character at a time.
class QuotedText
{
public:
    // Whether `c` belongs to a string, its quotes included.
    bool contains(char c) noexcept
    {
        if (! inString)
            return inString = c == '"';
        if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            inString = false;
        return true;
    }

private:
    bool inString = false, escaped = false;
};
} // namespace

namespace
{
constexpr std::size_t kLongestSafeInteger = 18; // digits read into 64 bits; 19 may pass 2^63 - 1
constexpr std::size_t kLongestSafeExponent = 9; // digits read into 32 bits

std::size_t digitRun(const std::string& literal, std::size_t from)
{
    const auto end = literal.find_first_not_of("0123456789", from);
    return (end == std::string::npos ? literal.size() : end) - from;
}

// Whether the parser would read the number's integer part or exponent past its integer type.
bool overflowsTheParser(const std::string& literal)
{
    const auto integerPart = literal.find_first_of("0123456789");
    if (integerPart == std::string::npos)
        return false;
    if (digitRun(literal, integerPart) > kLongestSafeInteger)
        return true;
    const auto exponent = literal.find_first_of("0123456789", std::min(literal.find_first_of("eE"), literal.size()));
    return exponent != std::string::npos && digitRun(literal, exponent) > kLongestSafeExponent;
}

// Whether a literal outside a double's range lies above it rather than below: its decimal
// order of magnitude (the digits before the point, or minus the zeros after it, plus the
// exponent) is positive.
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
    const auto exponentDigits = literal.find_first_of("0123456789", exponentMark);
    for (auto i = exponentDigits; i < literal.size() && std::isdigit(static_cast<unsigned char>(literal[i])); ++i)
        exponent = std::min(exponent * 10 + (literal[i] - '0'), 1'000'000'000LL);
    const bool negativeExponent = exponentMark + 1 < literal.size() && literal[exponentMark + 1] == '-';
    return order + (negativeExponent ? -exponent : exponent) > 0;
}

// The double a number literal stands for, whatever the C locale; beyond the range, infinite
// or zero.
double literalValue(const std::string& literal)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error != std::errc::result_out_of_range)
        return value;
    const double sign = literal.front() == '-' ? -1.0 : 1.0;
    return sign * (isAboveDoubleRange(literal) ? std::numeric_limits<double>::infinity() : 0.0);
}

// A number literal written with one digit before the point ("6.6666666666666666e+22"), so that
// the parser meets the point at once and reads a double; an infinite one as "1e999". The text
// is the C locale's whatever the process's locale.
std::string asShortDouble(const std::string& literal)
{
    const double value = literalValue(literal);
    if (! std::isfinite(value))
        return value < 0 ? "-1e999" : "1e999";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 17).ptr;
    return { text, end };
}

} // namespace

std::string withLongIntegersAsDoubles(const char* payload, int numBytes)
{
    const auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };

    std::string text;
    text.reserve(static_cast<size_t>(numBytes));
    QuotedText strings;
    for (int i = 0; i < numBytes;)
    {
        const char c = payload[i];
        if (strings.contains(c) || ! isNumberChar(c))
        {
            text += c;
            ++i;
            continue;
        }

        int end = i;
        while (end < numBytes && isNumberChar(payload[end]))
            ++end;
        const std::string literal(payload + i, static_cast<size_t>(end - i));
        text += overflowsTheParser(literal) ? asShortDouble(literal) : literal;
        i = end;
    }
    return text;
}

std::string withSurrogatePairsAsUtf8(const std::string& json)
{
    std::string text;
    text.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        if (const auto codePoint = escapedSurrogatePair(json, i))
        {
            char bytes[4] = {};
            juce::CharPointer_UTF8 writer(bytes);
            writer.write(codePoint);
            text.append(bytes, static_cast<std::size_t>(writer.getAddress() - bytes));
            i += 11;
            continue;
        }
        text += json[i];
        if (json[i] == '\\' && i + 1 < json.size())
            text += json[++i]; // the escaped character stays with its backslash
    }
    return text;
}

} // namespace velmora::link
