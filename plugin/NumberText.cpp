#include "plugin/NumberText.h"

#include <charconv>
#include <cmath>

namespace velmora::plugin::text
{
namespace
{
std::string toChars(double value, std::chars_format format, int precision)
{
    char digits[400]; // the longest fixed form of a double with 20 decimals
    const auto end = std::to_chars(digits, digits + sizeof(digits), value, format, precision).ptr;
    return { digits, end };
}

// A number as to_chars writes it, laid out as JUCE's writers lay it out: a point with at least one
// digit after it ("20.0", "1.0e6"), and an exponent without "+" or leading zeros ("1.5e-7").
std::string laidOutAsJuce(const std::string& number)
{
    const auto exponentMark = number.find('e');
    auto mantissa = number.substr(0, exponentMark);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    if (exponentMark == std::string::npos)
        return mantissa;

    const bool negative = number[exponentMark + 1] == '-';
    const auto digits = number.find_first_not_of("+-0", exponentMark + 1);
    if (digits == std::string::npos)
        return mantissa;
    return mantissa + (negative ? "e-" : "e") + number.substr(digits);
}
} // namespace

juce::String fixedDecimals(double value, int decimals)
{
    auto number = toChars(value, std::chars_format::fixed, decimals);
    if (number.find_first_not_of("-0.") == std::string::npos && number[0] == '-')
        number.erase(0, 1); // rounds to zero
    return number;
}

juce::String oneDecimal(double value)
{
    return fixedDecimals(value, 1);
}

juce::String generalNumber(double value)
{
    return toChars(value, std::chars_format::general, 6);
}

std::string serialisedDouble(double value)
{
    const double magnitude = std::abs(value);
    const bool exponentForm = magnitude >= 1.0e6 || magnitude <= 1.0e-5;
    char digits[64]; // the shortest forms take at most 24 characters
    const auto end = std::to_chars(digits, digits + sizeof(digits), value,
                                   exponentForm ? std::chars_format::scientific : std::chars_format::fixed).ptr;
    return laidOutAsJuce({ digits, end });
}

} // namespace velmora::plugin::text
