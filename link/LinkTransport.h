#pragma once

#include "link/LinkProtocol.h"

#include <string>

namespace velmora::link
{

// A datagram is handled only when it came from exactly 127.0.0.1 and holds 1 to 8191 bytes
// (a read that filled the 8192-byte buffer may have been cut).
bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress);

// The deepest nesting of arrays and objects a datagram may have. The link's messages need two
// levels; the JSON parser recurses once per level, and 8191 bytes could otherwise nest four
// thousand deep, more than a 1 MiB thread stack (Windows' default) holds.
inline constexpr int kMaxJsonNesting = 32;

// Whether arrays and objects in the JSON text nest deeper than `limit` (brackets inside
// double-quoted strings do not count).
bool nestsDeeperThan(const char* payload, int numBytes, int limit);

// JUCE 7's JSON parser reads the integer part of a number into 64 bits and an exponent into 32
// without an overflow check, so a long one can wrap (18446744073709551596 would read as -20
// and pass for a level). Such numbers are rewritten here with one digit before the point and a
// short exponent, which the parser reads as the double they are.
std::string withLongIntegersAsDoubles(const char* payload, int numBytes);

// The parsed JSON value of a datagram's UTF-8 payload; void when it is not JSON or nests
// deeper than kMaxJsonNesting.
juce::var parseDatagram(const char* payload, int numBytes);

} // namespace velmora::link
