#include "link/LinkTransport.h"

#include "link/JuceJsonInput.h"
#include "link/StrictJson.h"

namespace velmora::link
{

bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress)
{
    return bytesRead >= 1 && bytesRead <= kMaxPayloadBytes && senderAddress == kLoopbackAddress;
}

juce::var parseDatagram(const char* payload, int numBytes)
{
    if (! isStrictJson(payload, numBytes, kMaxJsonNesting))
        return {};
    const auto text = withSurrogatePairsAsUtf8(withLongIntegersAsDoubles(payload, numBytes));
    return juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

} // namespace velmora::link
