/*
 * Decides by size and sender whether a datagram is handled, and parses its payload, with void
 * standing for a failed parse.
 */
#include "link/LinkTransport.h"

#include "link/JsonReader.h"

namespace velmora::link
{

bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress)
{
    return bytesRead >= 1 && bytesRead <= kMaxPayloadBytes && senderAddress == kLoopbackAddress;
}

juce::var parseDatagram(const char* payload, int numBytes)
{
    return readJson(payload, numBytes, kMaxJsonNesting).value_or(juce::var());
}

} // namespace velmora::link
