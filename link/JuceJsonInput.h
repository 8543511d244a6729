#pragma once

#include <juce_core/juce_core.h>

#include <string>

// JSON text made ready for JUCE's parser, which reads some valid JSON wrongly.
namespace velmora::link
{

// JUCE 7's JSON parser reads the integer part of a number into 64 bits and an exponent into 32
// without an overflow check, so a long one can wrap (18446744073709551596 would read as -20
// and pass for a level). Such numbers are rewritten here with one digit before the point and a
// short exponent, which the parser reads as the double they are.
std::string withLongIntegersAsDoubles(const char* payload, int numBytes);

// JUCE's parser reads each "\u" escape of a surrogate pair as a character of its own and
// would keep the two halves, which are no UTF-8; each escaped pair of the JSON text is written
// here as the one UTF-8 character it stands for.
std::string withSurrogatePairsAsUtf8(const std::string& json);

} // namespace velmora::link
