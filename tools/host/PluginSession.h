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

// Sets a mono or stereo layout and prepares the plug-in; false when the layout is refused.
bool preparePlugin(juce::AudioPluginInstance& plugin, int channels, double sampleRate, int blockSize);

// Sets each "INDEX=TEXT" through the parameter's own text, as a host's generic editor does;
// false, with the reason in `error`, when the plug-in has no such parameter.
bool applySettings(const std::vector<std::string>& settings, juce::AudioPluginInstance& plugin, juce::String& error);

// Whether two buffers hold the same samples, bit for bit.
bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

} // namespace velmora::host
