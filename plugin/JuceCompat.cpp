/*
 * Builds fonts through the constructors the compiled JUCE major version offers; the preprocessor
 * picks the branch, so the other is never compiled.
 */
#include "plugin/JuceCompat.h"

namespace velmora::plugin::compat
{

juce::Font makeFont(const juce::String& typefaceName, float height, bool bold)
{
    const int style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font(juce::FontOptions(typefaceName, height, style));
#else
    return juce::Font(typefaceName, height, style);
#endif
}

juce::Font makeFont(juce::Typeface::Ptr typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    // The typeface alone carries no height, so it is set in a second step.
    return juce::Font(juce::FontOptions(typeface).withHeight(height));
#else
    return juce::Font(typeface).withHeight(height);
#endif
}

} // namespace velmora::plugin::compat
