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

// Trailing zeros of the fraction dropped, keeping one digit after the point; in exponent form
// also the exponent's "+" and leading zeros, and a zero exponent entirely.
std::string withoutTrailingZeros(const std::string& number)
{
    const auto exponentMark = number.find('e');
    auto mantissa = number.substr(0, exponentMark);
    if (mantissa.find('.') != std::string::npos)
    {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.')
            mantissa += '0';
    }
    if (exponentMark == std::string::npos)
        return mantissa;

    const bool negative = number[exponentMark + 1] == '-';
    const auto digits = number.find_first_not_of("+-0", exponentMark + 1);
    if (digits == std::string::npos)
        return mantissa;
    return mantissa + (negative ? "e-" : "e") + number.substr(digits);
}

bool readsBackAs(const std::string& text, double value)
{
    double read = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    return error == std::errc() && end == text.data() + text.size() && read == value;
}

int decimalsFor(double magnitude)
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-1) return 16;
        if (magnitude >= 1.0e-2) return 17;
        if (magnitude >= 1.0e-3) return 18;
        if (magnitude >= 1.0e-4) return 19;
        return 20;
    }
    if (magnitude < 1.0e1) return 15;
    if (magnitude < 1.0e2) return 14;
    if (magnitude < 1.0e3) return 13;
    if (magnitude < 1.0e4) return 12;
    if (magnitude < 1.0e5) return 11;
    return 10;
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
    if (! exponentForm && static_cast<double>(static_cast<int>(value)) == value)
        return toChars(value, std::chars_format::fixed, 1);
    const auto format = exponentForm ? std::chars_format::scientific : std::chars_format::fixed;
    auto text = withoutTrailingZeros(toChars(value, format, exponentForm ? 15 : decimalsFor(magnitude)));
    if (readsBackAs(text, value))
        return text;
    // Sixteen digits do not always name the double (0.30000000000000004 would come out as 0.3,
    // the largest double above the range): then the shortest text that does, in the same form.
    char digits[400];
    return withoutTrailingZeros({ digits, std::to_chars(digits, digits + sizeof(digits), value, format).ptr });
}

} // namespace velmora::plugin::text
