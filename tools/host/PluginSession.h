#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::host
{

// A VST3 bundle loaded the way a host loads it: found by path, described, instantiated.
struct PluginSession
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Loads the first plug-in of the bundle at `bundlePath`, or explains in `error` why not.
std::unique_ptr<PluginSession> loadPlugin(const juce::String& bundlePath, double sampleRate, int blockSize,
                                          juce::String& error);

// The value of the option `--name` (the argument after it), or `fallback`.
juce::String optionValue(const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {});

// Whether the flag `--name` is given.
bool hasFlag(const juce::StringArray& args, const juce::String& name);

} // namespace velmora::host
