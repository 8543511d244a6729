#include "plugin/ParameterLayout.h"

namespace velmora
{
namespace
{
constexpr int kParameterVersion = 1;
constexpr float kStep = 1.0f / kParameterStepsPerDb;

std::unique_ptr<juce::AudioParameterFloat> dbParameter(const char* id, const char* name, float lo, float hi, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { id, kParameterVersion }, name,
                                                       juce::NormalisableRange<float>(lo, hi, kStep), defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(dbParameter(parameterIds::gateDb, "Voice gate", -70.0f, -20.0f, -45.0f));
    layout.add(dbParameter(parameterIds::pathOffsetDb, "Path calibration", -24.0f, 24.0f, 0.0f));
    return layout;
}

} // namespace velmora
