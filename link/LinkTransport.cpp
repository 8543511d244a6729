#include "link/LinkTransport.h"

namespace velmora::link
{

bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress)
{
    return bytesRead >= 1 && bytesRead <= kMaxPayloadBytes && senderAddress == kLoopbackAddress;
}

juce::var parseDatagram(const char* payload, int numBytes)
{
    return juce::JSON::parse(juce::String::fromUTF8(payload, numBytes));
}

} // namespace velmora::link
