#include "plugin/ParameterLayout.h"

#include "plugin/NumberText.h"

#include <cmath>

namespace velmora::plugin
{
namespace
{
constexpr int kParameterVersion = 1;
constexpr float kStep = 1.0f / kParameterStepsPerDb;
constexpr int kShownDecimals = 2; // one per step of 0.01

// "-45.00": two decimals with a decimal point whatever the locale; "0.00", never "-0.00".
juce::String dbText(float db, int maximumLength)
{
    const auto text = text::fixedDecimals(db, kShownDecimals);
    return maximumLength > 0 ? text.substring(0, maximumLength) : text;
}

// What a singer types (text::parseTypedDb). Anything else is not a number (NaN), which leaves
// the parameter as it is (keepFinite).
float dbFromText(const juce::String& typed)
{
    const auto db = text::parseTypedDb(typed.toStdString());
    return db ? static_cast<float>(*db) : std::numeric_limits<float>::quiet_NaN();
}

// JUCE's range lets a NaN through (its clamp only compares), and a host sends one now and then.
// Every conversion of a value that is not finite gives the parameter's current value instead,
// so the parameter, the raw value the audio thread and the link worker read, the slider and the
// saved state never hold one; finite values convert exactly as the plain range converts them.
void keepFinite(juce::AudioParameterFloat& parameter)
{
    const auto plain = parameter.range;
    const auto& p = parameter;
    parameter.range = juce::NormalisableRange<float>(
        plain.start, plain.end,
        [plain, &p](float, float, float proportion) { return std::isfinite(proportion) ? plain.convertFrom0to1(proportion) : p.get(); },
        [plain, &p](float, float, float db) { return plain.convertTo0to1(std::isfinite(db) ? db : p.get()); },
        [plain, &p](float, float, float db) { return std::isfinite(db) ? plain.snapToLegalValue(db) : p.get(); });
    parameter.range.interval = plain.interval;
}

std::unique_ptr<juce::AudioParameterFloat> dbParameter(const char* id, const char* name, DbRange range)
{
    auto parameter = std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID { id, kParameterVersion }, name, juce::NormalisableRange<float>(range.lowest, range.highest, kStep),
        range.byDefault, juce::AudioParameterFloatAttributes().withStringFromValueFunction(dbText).withValueFromStringFunction(dbFromText));
    keepFinite(*parameter);
    return parameter;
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
