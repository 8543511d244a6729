/*
 * Checks the report options before a measurement and prints its outcome afterwards.
 * readReportOptions turns the curve's name or file into gains, which printRecommendation later
 * needs to work out the volume a known offset implies. reportMeasurement decides between failure
 * and recommendation, and its return value serves as the process exit code.
 */
#include "MeasurementReport.h"

#include "GainCurves.h"
#include "link/JsonText.h"
#include "link/LinkProtocol.h"
#include "measurement/Recommendation.h"

#include <iostream>

namespace velmora::player
{

std::optional<ReportOptions> readReportOptions(const CurveChoice& choice, juce::String& error)
{
    const auto curve = loadGainCurve(choice.curve, error);
    if (! curve)
        return std::nullopt;
    return ReportOptions { *curve, choice.printJson, choice.expectedOffsetDb };
}

namespace
{
void printRecommendation(const juce::var& status, const ReportOptions& options)
{
    const auto result = status["result"];
    std::cout << "\n" << status["message"].toString() << "\n"
              << juce::String::formatted("  recommended accompaniment volume: %.1f %%\n", static_cast<double>(result["recommendedPercent"]))
              << juce::String::formatted("  vocal bus cut: %.1f dB%s\n", static_cast<double>(result["reduceVocalDb"]),
                                         static_cast<bool>(result["capped"]) ? "" : " (not needed)")
              << juce::String::formatted("  target effective gain: %.4f\n", static_cast<double>(result["targetEffectiveGain"]))
              << juce::String::formatted("  level difference spread: %.1f dB (confidence %s)\n", static_cast<double>(result["spreadDb"]),
                                         result["confidence"].toString().toRawUTF8())
              << juce::String::formatted("  alignment %+d ms, %.1f s of paired singing used, path calibration %+.1f dB\n",
                                         static_cast<int>(result["alignmentMs"]), static_cast<double>(result["usedSeconds"]),
                                         static_cast<double>(result["pathOffsetDb"]));

    if (! options.expectedOffsetDb)
        return;
    const auto& curve = options.curve;
    // Decibels to an amplitude gain: -6 dB gives 10^(-0.3), about 0.50.
    const double target = std::pow(10.0, *options.expectedOffsetDb / 20.0);
    // The curve's last gain is the one at 100 %, the loudest the volume can reach. What is missing
    // beyond it becomes a vocal cut: with a last gain of 1.0, a +6 dB offset prints 100 % and 6.0
    // dB.
    if (target > curve.back())
        std::cout << juce::String::formatted("  expected from the known %+.1f dB offset: 100 %% and a cut of %.1f dB\n",
                                             *options.expectedOffsetDb, 20.0 * std::log10(target / curve.back()));
    else
        std::cout << juce::String::formatted("  expected from the known %+.1f dB offset: %.1f %%\n", *options.expectedOffsetDb,
                                             measurement::percentForGain(curve, target));
}

} // namespace

int reportMeasurement(const juce::var& status, const ReportOptions& options)
{
    // Comes before the failure test, so that the raw document is printed for failed and cancelled
    // measurements too.
    if (options.printJson)
        std::cout << "\n" << link::toJsonText(status) << "\n";
    // A void status, passed when no answer came, has no state either and so counts as a failure
    // with exit code 1.
    if (status["type"] == link::messageType::error || status["state"] != link::state::complete)
    {
        // An error reply and a status document need not carry the same fields; a missing one
        // prints as empty text.
        std::cerr << "\n" << status["state"].toString() << " " << status["code"].toString() << ": " << status["message"].toString() << "\n";
        return status["state"] == link::state::cancelled ? 130 : 1;
    }
    printRecommendation(status, options);
    return 0;
}

} // namespace velmora::player
