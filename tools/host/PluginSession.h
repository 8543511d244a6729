#pragma once

#include "common/CommandLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::host
{

using tools::hasFlag;
using tools::optionValue;

// A VST3 bundle loaded the way a host loads it: found by path, described, instantiated.
struct PluginSession
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Loads the first plug-in of the bundle at `bundlePath`, or explains in `error` why not.
std::unique_ptr<PluginSession> loadPlugin(const juce::String& bundlePath, double sampleRate, int blockSize,
                                          juce::String& error);

} // namespace velmora::host
