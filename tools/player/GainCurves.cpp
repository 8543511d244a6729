/*
 * Supplies gain curves indexed by volume percent, computed from a power law or read from a text
 * file. loadGainCurve tries the built-in names first, so a file called "linear" needs a path such
 * as "./linear". File curves pass two checks from the link rules, one for each number and one for
 * the whole curve.
 */
#include "GainCurves.h"

#include "link/GainCurveRules.h"
#include "plugin/NumberText.h"

#include <cmath>
#include <map>

namespace velmora::player
{
namespace
{
// Names match by exact case; "Linear" would be looked up as a file.
const std::map<juce::String, double> kBuiltInExponents = { { "linear", 1.0 }, { "quadratic", 2.0 }, { "cubic", 3.0 } };

link::GainCurve powerCurve(double exponent)
{
    link::GainCurve curve;
    // Both ends are included, giving 101 entries. With exponent 2, k = 50 gives 0.25; the ends
    // stay 0 and 1 for any positive exponent.
    for (int k = 0; k <= 100; ++k)
        curve.push_back(std::pow(k / 100.0, exponent));
    return curve;
}

std::optional<link::GainCurve> readCurveFile(const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no built-in curve and no file named " + file.getFullPathName() + " (built-in: linear, quadratic, cubic)";
        return std::nullopt;
    }

    link::GainCurve curve;
    const auto tokens = juce::StringArray::fromTokens(file.loadFileAsString(), " \t\r\n,", {});
    for (const auto& token : tokens)
    {
        // Neighbouring separators produce empty tokens: "0, 0.1" splits into "0", "" and "0.1".
        if (token.isEmpty())
            continue;
        const auto gain = plugin::text::parseFiniteNumber(token.toStdString());
        if (! gain || ! link::isValidCurveElement(*gain))
        {
            error = file.getFileName() + ": \"" + token + "\" is not a gain between 0 and 16";
            return std::nullopt;
        }
        curve.push_back(*gain);
    }

    // Catches what the loop cannot see in a single number, such as a file of 100 valid gains or a
    // curve that falls.
    if (! link::isUsableCurve(curve))
    {
        error = file.getFileName() + ": a curve needs 101 gains (0 % to 100 %), the first 0, never falling, the last above 0 (found "
              + juce::String(curve.size()) + ")";
        return std::nullopt;
    }
    return curve;
}
} // namespace

link::GainCurve quadraticGainCurve()
{
    return powerCurve(2.0);
}

std::optional<link::GainCurve> loadGainCurve(const juce::String& choice, juce::String& error)
{
    if (const auto builtIn = kBuiltInExponents.find(choice); builtIn != kBuiltInExponents.end())
        return powerCurve(builtIn->second);
    return readCurveFile(juce::File::getCurrentWorkingDirectory().getChildFile(choice), error);
}

} // namespace velmora::player
