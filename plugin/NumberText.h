#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// Numbers written as text the same way everywhere: whatever C or C++ locale a host has set and
// whatever C runtime the plug-in runs on (std::to_chars, never printf or iostreams).
namespace velmora::plugin::text
{

// Fixed notation with `decimals` decimals, rounded to nearest: "-45.00". A value that rounds to
// zero has no minus sign.
juce::String fixedDecimals(double value, int decimals);

// Fixed notation with one decimal, rounded to nearest: "72.5", "100.0", "-3.5". A value that
// rounds to zero is "0.0", never "-0.0".
juce::String oneDecimal(double value);

// Up to six significant digits, no trailing zeros, exponent notation below 0.0001 and from a
// million: "20", "12.3457", "3.12e-05", "-1.23457e+06".
juce::String generalNumber(double value);

// A finite double in the fewest digits that read back as the same double (the sign of zero
// too), laid out as JUCE's JSON and XML writers lay numbers out: fixed notation from above 1e-5
// to below a million, with a point and at least one digit after it ("20.0", "9.7",
// "0.30000000000000004"), exponent notation outside ("1.5e-7", "1.0e6", "-2.5e6").
std::string serialisedDouble(double value);

// The whole text, around spaces, as a finite number ("-52.37", "+3", "1e1"), or nothing ("nan",
// "inf", "", "loud", "3 dB", "0x10"). Defined here, free of JUCE, for the tools that build JUCE
// on their own.
inline std::optional<double> parseFiniteNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, last - first + 1);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1); // from_chars takes no plus sign
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size() || ! std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace velmora::plugin::text
