#pragma once

// The few calls whose JUCE 8 form does not exist in JUCE 7 (or behaves differently there).
// Everything else in the code base is written against the API both versions share.

#include <juce_graphics/juce_graphics.h>

namespace velmora::plugin::compat
{

// A font of the named typeface (JUCE 8: through juce::FontOptions).
juce::Font makeFont(const juce::String& typefaceName, float height, bool bold);

// A font of a typeface loaded from memory.
juce::Font makeFont(juce::Typeface::Ptr typeface, float height);

} // namespace velmora::plugin::compat
