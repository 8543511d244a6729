#pragma once

#include <juce_audio_processors/juce_audio_processors.h>


namespace velmora::plugin
{

// The parameters' state to save: the value tree as XML, each "PARAM" with its "id" and its
// "value" written as JUCE writes a double, with a decimal point whatever the locale (JUCE's own
// XML writer follows a comma locale set with std::locale::global, and reads such a value back
// wrong).
std::unique_ptr<juce::XmlElement> stateToSave(juce::AudioProcessorValueTreeState& parameters);

// Prepares a saved state for restoring: every "PARAM" whose "value" is not a finite number gets
// its parameter's default, so that a hand-edited or damaged project never restores NaN.
// Finite values outside the range are left for the parameter to clamp.
void replaceNonFiniteValues(juce::XmlElement& state, juce::AudioProcessorValueTreeState& parameters);

} // namespace velmora::plugin
