#pragma once

#include "link/LinkProtocol.h"

namespace velmora::link
{

// A datagram is handled only when it came from exactly 127.0.0.1 and holds 1 to 8191 bytes
// (a read that filled the 8192-byte buffer may have been cut).
bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress);

// The deepest nesting of arrays and objects a datagram may have. The link's messages need two
// levels; a JSON parser recurses once per level, and 8191 bytes could otherwise nest four
// thousand deep, more than a 1 MiB thread stack (Windows' default) holds.
inline constexpr int kMaxJsonNesting = 32;

// The parsed JSON value of a datagram's UTF-8 payload (see readJson); void unless it is
// RFC 8259 JSON nesting no deeper than kMaxJsonNesting.
juce::var parseDatagram(const char* payload, int numBytes);

} // namespace velmora::link
