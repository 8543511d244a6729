#include "link/LinkTransport.h"

#include <algorithm>

namespace velmora::link
{

bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress)
{
    return bytesRead >= 1 && bytesRead <= kMaxPayloadBytes && senderAddress == kLoopbackAddress;
}

bool nestsDeeperThan(const char* payload, int numBytes, int limit)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (int i = 0; i < numBytes; ++i)
    {
        const char c = payload[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

std::string withLongIntegersAsDoubles(const char* payload, int numBytes)
{
    constexpr int kLongestSafeInteger = 18; // digits; 19 may already pass 2^63 - 1
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isNumberChar = [&](char c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };

    std::string text;
    text.reserve(static_cast<size_t>(numBytes));
    bool inString = false, escaped = false;
    for (int i = 0; i < numBytes;)
    {
        const char c = payload[i];
        if (inString || ! isNumberChar(c))
        {
            if (inString && ! escaped && c == '"')
                inString = false;
            else if (! inString && c == '"')
                inString = true;
            escaped = inString && ! escaped && c == '\\';
            text += c;
            ++i;
            continue;
        }

        int end = i;
        while (end < numBytes && isNumberChar(payload[end]))
            ++end;
        const std::string literal(payload + i, static_cast<size_t>(end - i));
        const auto firstDigit = literal.find_first_of("0123456789");
        const auto digits = std::count_if(literal.begin(), literal.end(), isDigit);
        const bool integer = literal.find_first_of(".eE") == std::string::npos;
        if (integer && digits > kLongestSafeInteger && firstDigit != std::string::npos)
        {
            // d.ddd...e(n-1): the parser meets the point after one digit and reads a double.
            text += literal.substr(0, firstDigit + 1) + "." + literal.substr(firstDigit + 1) + "e" + std::to_string(digits - 1);
        }
        else
            text += literal;
        i = end;
    }
    return text;
}

juce::var parseDatagram(const char* payload, int numBytes)
{
    if (nestsDeeperThan(payload, numBytes, kMaxJsonNesting))
        return {};
    const auto text = withLongIntegersAsDoubles(payload, numBytes);
    return juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

} // namespace velmora::link
