#pragma once

#include <juce_core/juce_core.h>

namespace velmora::host
{

// Each command gets the arguments after its name and returns the process exit code.
int runInfo(const juce::StringArray& args);
int runState(const juce::StringArray& args);
int runStream(const juce::StringArray& args);
int runEditor(const juce::StringArray& args);
int runInstances(const juce::StringArray& args);

} // namespace velmora::host
