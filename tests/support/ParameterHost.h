#pragma once

#include "plugin/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::test
{

// The plug-in's two parameters in a processor of their own, moved the way a host moves them:
// through the normalised value, which the parameter snaps to its 0.01 dB grid in float.
class ParameterHost final : public juce::AudioProcessor
{
public:
    ParameterHost() : parameters(*this, nullptr, "TarselBalance", plugin::createParameterLayout()) {}

    // Sets the parameter as a host does and returns the value the plug-in then reads.
    float set(const char* id, float plainValue)
    {
        auto* parameter = parameters.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
        return parameters.getRawParameterValue(id)->load();
    }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

} // namespace velmora::test
