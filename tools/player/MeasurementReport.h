#pragma once

#include "link/MeasurementSession.h"

#include <optional>

namespace velmora::player
{

// How the end of a measurement is shown: with which curve the player asked, whether the raw
// status document is printed too, and the level offset a demo singer is known to have.
struct ReportOptions
{
    link::GainCurve curve;
    bool printJson = false;
    std::optional<double> expectedOffsetDb;
};

// --curve (built-in or a file, checked), --json and --expect-offset-db; nothing, with the reason
// in `error`, when the curve is refused.
std::optional<ReportOptions> readReportOptions(const juce::StringArray& args, juce::String& error);

// Why a --duration is refused, as the plug-in refuses it in a "start"; empty when it is not.
juce::String durationRefusal(double seconds);

// Prints how a measurement ended, as the player shows it: the recommendation in words and
// numbers, or the state, code and message of a failure (on the error stream). Returns the exit
// code: 0 for a recommendation, 130 when cancelled, 1 for every other end.
int reportMeasurement(const juce::var& status, const ReportOptions& options);

} // namespace velmora::player
