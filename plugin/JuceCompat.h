#pragma once

// The few calls whose JUCE 8 form does not exist in JUCE 7 (or behaves differently there).
// Everything else in the code base is written against the API both versions share.

#include <juce_graphics/juce_graphics.h>

namespace velmora::compat
{

// One-line RFC 8259 JSON with up to 15 decimals, non-ASCII text as raw UTF-8 (JUCE 8's default
// encoding; JUCE 7 escapes it as \uXXXX, which is undone here).
juce::String toSingleLineJson(const juce::var& value);

// JUCE's JSON text as RFC 8259 JSON: the "\a" JUCE writes for U+0007 becomes "\u0007" (JSON
// has no "\a"); with `rawNonAscii`, every \uXXXX escape (and surrogate pair) of a code point
// >= 0x7f becomes UTF-8 again. Other escapes are kept as they are.
juce::String rfc8259Escapes(const juce::String& json, bool rawNonAscii);

// A font of the named typeface (JUCE 8: through juce::FontOptions).
juce::Font makeFont(const juce::String& typefaceName, float height, bool bold);

// A font of a typeface loaded from memory.
juce::Font makeFont(juce::Typeface::Ptr typeface, float height);

} // namespace velmora::compat
