#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Steinberg::Vst
{
class IComponent;
class IAudioProcessor;
} // namespace Steinberg::Vst

namespace velmora::host
{

// The plug-in driven through its VST3 interfaces directly, the way hosts that do not use JUCE
// drive it: the host asks for a bus arrangement, goes on whatever the plug-in answers, and hands
// process() buses of its own width. Ardour 7 on a mono track with strict I/O asks for stereo in
// and mono out, and then passes two channels on each bus.
//
// Everything here, process() included, runs on the caller's thread, the message thread.
class DirectVst3Processing
{
public:
    // Asks `plugin` (a VST3 instance from JUCE's hosting, not prepared) for `askedInputs` ->
    // `askedOutputs` channels, then starts it processing buses of `hostChannels` channels.
    // Nothing, with the reason in `error`, when the plug-in cannot start.
    static std::unique_ptr<DirectVst3Processing> start(juce::AudioPluginInstance& plugin, int askedInputs, int askedOutputs,
                                                       int hostChannels, double sampleRate, int blockSize, juce::String& error);
    ~DirectVst3Processing();

    DirectVst3Processing(const DirectVst3Processing&) = delete;
    DirectVst3Processing& operator=(const DirectVst3Processing&) = delete;

    // "asked 2->1: refused, settled on 1->1": the plug-in's answer and the arrangement it kept.
    juce::String answer() const { return answerText; }
    // How many output channels the plug-in settled on.
    int settledOutputs() const { return outputChannels; }

    // Processes the buffer's channels (the host's buses) in place, as one block.
    void process(juce::AudioBuffer<float>& buffer);

private:
    DirectVst3Processing(Steinberg::Vst::IComponent& component, Steinberg::Vst::IAudioProcessor& processor, int hostChannels,
                         int blockSize);

    Steinberg::Vst::IComponent& component;
    Steinberg::Vst::IAudioProcessor& processor;
    juce::AudioBuffer<float> output;
    juce::String answerText;
    int outputChannels = 0;
};

} // namespace velmora::host
