#include "GainCurves.h"

#include "link/GainCurveRules.h"

#include <cmath>
#include <map>

namespace velmora::player
{
namespace
{
const std::map<juce::String, double> kBuiltInExponents = { { "linear", 1.0 }, { "quadratic", 2.0 }, { "cubic", 3.0 } };

juce::Array<juce::var> powerCurve(double exponent)
{
    juce::Array<juce::var> curve;
    for (int k = 0; k <= 100; ++k)
        curve.add(std::pow(k / 100.0, exponent));
    return curve;
}

std::optional<juce::Array<juce::var>> readCurveFile(const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no built-in curve and no file named " + file.getFullPathName() + " (built-in: linear, quadratic, cubic)";
        return std::nullopt;
    }

    juce::Array<juce::var> curve;
    link::GainCurve values;
    const auto tokens = juce::StringArray::fromTokens(file.loadFileAsString(), " \t\r\n,", {});
    for (const auto& token : tokens)
    {
        if (token.isEmpty())
            continue;
        if (! token.containsOnly("0123456789.eE+-") || ! link::isValidCurveElement(token.getDoubleValue()))
        {
            error = file.getFileName() + ": \"" + token + "\" is not a gain between 0 and 16";
            return std::nullopt;
        }
        curve.add(token.getDoubleValue());
        values.push_back(token.getDoubleValue());
    }

    if (! link::isUsableCurve(values))
    {
        error = file.getFileName() + ": a curve needs 101 gains (0 % to 100 %), the first 0, never falling, the last above 0 (found "
              + juce::String(values.size()) + ")";
        return std::nullopt;
    }
    return curve;
}
} // namespace

juce::Array<juce::var> quadraticGainCurve()
{
    return powerCurve(2.0);
}

std::optional<juce::Array<juce::var>> loadGainCurve(const juce::String& choice, juce::String& error)
{
    if (const auto builtIn = kBuiltInExponents.find(choice); builtIn != kBuiltInExponents.end())
        return powerCurve(builtIn->second);
    return readCurveFile(juce::File::getCurrentWorkingDirectory().getChildFile(choice), error);
}

} // namespace velmora::player
