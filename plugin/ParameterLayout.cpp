#include "plugin/ParameterLayout.h"

namespace velmora::plugin
{
namespace
{
constexpr int kParameterVersion = 1;
constexpr float kStep = 1.0f / kParameterStepsPerDb;

std::unique_ptr<juce::AudioParameterFloat> dbParameter(const char* id, const char* name, DbRange range)
{
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { id, kParameterVersion }, name,
                                                       juce::NormalisableRange<float>(range.lowest, range.highest, kStep), range.byDefault);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(dbParameter(parameterIds::gateDb, "Voice gate", kGateRange));
    layout.add(dbParameter(parameterIds::pathOffsetDb, "Path calibration", kPathOffsetRange));
    return layout;
}

} // namespace velmora::plugin
