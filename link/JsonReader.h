#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace velmora::link
{

// Reads `text` as exactly one RFC 8259 JSON value of the link, as a strict parser (a browser's,
// .NET's, Python's) reads it, into the values JUCE's own parser would give for it: objects with
// the members the link knows (link/LinkKeys.h) in order (a repeated name keeps its first place
// and takes its last value), arrays, strings, true, false, null (void), integers as int when
// below 2^31 in magnitude, else int64, and every other number as the double nearest to it. A
// member under any other name is read and checked like the rest, then left out, so that a
// datagram never adds a name to JUCE's global pool of identifiers.
//
// Nothing looser than JSON passes: no single quotes, comments, trailing commas, bare words,
// "- 5", "01", ".5" or text after the value; strings are well-formed UTF-8 without raw control
// characters, and "\u" escapes of surrogates come in pairs. Arrays and objects nest no deeper
// than `maxNesting`, and the reader never recurses deeper either. Refused too, as RFC 8259
// allows: numbers above a double's range, and what JUCE's values cannot hold (a member named ""
// and the character U+0000). An object may have any number of members: one the link does not
// know costs a look-up among the link's keys, and one it knows is one of a few dozen kept, so
// the time to read a text grows with its length alone.
//
// JUCE's own parser reads numbers with too few digits (0.0025000000000000005 as 0.0025, or
// worse on MinGW), wraps long integers, keeps the two halves of an escaped surrogate pair,
// and accepts much that is no JSON ("-A" as -17, single quotes, text after the value).
std::optional<juce::var> readJson(const char* text, int numBytes, int maxNesting);

} // namespace velmora::link
