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

juce::String oneDecimal(double value)
{
    auto number = toChars(value, std::chars_format::fixed, 1);
    if (number == "-0.0")
        number.erase(0, 1);
    return number;
}

juce::String generalNumber(double value)
{
    return toChars(value, std::chars_format::general, 6);
}

std::string serialisedDouble(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return withoutTrailingZeros(toChars(value, std::chars_format::scientific, 15));
    if (static_cast<double>(static_cast<int>(value)) == value)
        return toChars(value, std::chars_format::fixed, 1);
    return withoutTrailingZeros(toChars(value, std::chars_format::fixed, decimalsFor(magnitude)));
}

std::optional<double> parseFiniteNumber(const juce::String& text)
{
    auto digits = text.trim().toStdString();
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-')
        digits.erase(0, 1); // from_chars takes no plus sign
    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end || ! std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace velmora::plugin::text
