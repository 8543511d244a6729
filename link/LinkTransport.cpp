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

juce::var parseDatagram(const char* payload, int numBytes)
{
    if (nestsDeeperThan(payload, numBytes, kMaxJsonNesting))
        return {};
    return juce::JSON::parse(juce::String::fromUTF8(payload, numBytes));
}

} // namespace velmora::link
