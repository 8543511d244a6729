#include "link/LinkTransport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora::link
{

bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress)
{
    return bytesRead >= 1 && bytesRead <= kMaxPayloadBytes && senderAddress == kLoopbackAddress;
}

namespace
{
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

bool nestsDeeperThan(const char* payload, int numBytes, int limit)
{
    int depth = 0;
    QuotedText strings;
    for (int i = 0; i < numBytes; ++i)
    {
        const char c = payload[i];
        if (strings.contains(c))
            continue;
        if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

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

// The payload one decoded character at a time, as the parser reads it, written out again as
// well-formed UTF-8: a broken sequence may swallow the bytes after it ("\xe9" + "0." is one
// character to the parser), and the checks below must see what the parser sees.
std::string decodedAsTheParserReadsIt(const char* payload, int numBytes)
{
    const auto text = juce::String::fromUTF8(payload, numBytes);
    std::string decoded;
    decoded.reserve(static_cast<size_t>(numBytes));
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        char bytes[8] = {};
        juce::CharPointer_UTF8 writer(bytes);
        writer.write(p.getAndAdvance());
        decoded.append(bytes, static_cast<size_t>(writer.getAddress() - bytes));
    }
    return decoded;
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

juce::var parseDatagram(const char* payload, int numBytes)
{
    const auto decoded = decodedAsTheParserReadsIt(payload, numBytes);
    const auto length = static_cast<int>(decoded.size());
    if (nestsDeeperThan(decoded.data(), length, kMaxJsonNesting))
        return {};
    const auto text = withLongIntegersAsDoubles(decoded.data(), length);
    return juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

} // namespace velmora::link
