#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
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

namespace detail
{
// The ASCII character a keyboard in full-width mode (Chinese, Japanese) types in place of
// `codePoint`: the full-width forms U+FF01 to U+FF5E of "!" to "~", the ideographic space and
// full stop, and the minus sign U+2212; 0 for any other.
constexpr char asciiFormOf(char32_t codePoint)
{
    if (codePoint >= 0xff01 && codePoint <= 0xff5e)
        return static_cast<char>(codePoint - 0xfee0);
    switch (codePoint)
    {
        case 0x3000: return ' ';
        case 0x3002: return '.';
        case 0x2212: return '-';
        default: return 0;
    }
}

// `utf8` with every character asciiFormOf knows written in its ASCII form, the rest as it was.
inline std::string withAsciiForms(std::string_view utf8)
{
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        const auto byte = [&utf8](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        // Every character asciiFormOf knows takes three bytes: 1110xxxx 10xxxxxx 10xxxxxx.
        if ((byte(i) & 0xf0) == 0xe0 && i + 2 < utf8.size() && (byte(i + 1) & 0xc0) == 0x80 && (byte(i + 2) & 0xc0) == 0x80)
        {
            const auto codePoint = static_cast<char32_t>(((byte(i) & 0x0fu) << 12) | ((byte(i + 1) & 0x3fu) << 6) | (byte(i + 2) & 0x3fu));
            if (const char ascii = asciiFormOf(codePoint); ascii != 0)
            {
                text += ascii;
                i += 2;
                continue;
            }
        }
        text += utf8[i];
    }
    return text;
}

// Whether `text` ends with `ending` in ASCII letters of either case, whatever the locale.
inline bool endsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return text.size() >= ending.size()
        && std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [&lower](char a, char b) { return lower(a) == lower(b); });
}
} // namespace detail

// What a singer types into a knob, in dB: "-50.5", "-50,5", "-50,5 dB", "-45dBFS", on any
// keyboard; in full-width mode a Chinese one types "－５０，５" or "－５０。５ ｄＢ", read as
// their ASCII forms. Nothing for what is no number ("loud", "1,000.5", "-50..5", "- 50",
// "-50 dBu"). UTF-8; free of JUCE, for the host tool too, which checks what it types with it.
inline std::optional<double> parseTypedDb(std::string_view utf8)
{
    auto number = detail::withAsciiForms(utf8);
    number.erase(number.find_last_not_of(" \t\r\n") + 1);
    for (const std::string_view unit : { "dBFS", "dB" })
        if (detail::endsWithIgnoringCase(number, unit))
        {
            number.erase(number.size() - unit.size());
            break;
        }
    if (number.find('.') == std::string::npos)
        std::replace(number.begin(), number.end(), ',', '.'); // a decimal comma; "1,000.5" stays unreadable
    return parseFiniteNumber(number);
}

} // namespace velmora::plugin::text
