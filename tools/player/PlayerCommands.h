#pragma once

#include <juce_core/juce_core.h>

namespace velmora::player
{

// Each command gets the arguments after its name and returns the process exit code.
int runDiscover(const juce::StringArray& args);
int runMonitor(const juce::StringArray& args);
int runMeasure(const juce::StringArray& args);
int runAnalyze(const juce::StringArray& args);

// Set from the Ctrl-C handler; the running command cancels and ends.
std::atomic<bool>& interrupted();

} // namespace velmora::player
