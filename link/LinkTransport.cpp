#include "link/LinkTransport.h"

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
    const auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };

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

        int end = i, digits = 0;
        bool integer = true;
        for (; end < numBytes && isNumberChar(payload[end]); ++end)
        {
            digits += payload[end] >= '0' && payload[end] <= '9';
            integer = integer && payload[end] != '.' && payload[end] != 'e' && payload[end] != 'E';
        }
        text.append(payload + i, static_cast<size_t>(end - i));
        if (integer && digits > kLongestSafeInteger)
            text += ".0";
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
