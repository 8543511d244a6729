#pragma once

#include "link/MeasurementSession.h"

#include <optional>
#include <string>

namespace velmora::player
{

// What --curve, --json and --expect-offset-db ask for: the player's gain curve (built-in or a
// file), whether the raw status document is printed too, and the level offset a demo singer is
// known to have.
struct CurveChoice
{
    std::string curve = "quadratic";
    bool printJson = false;
    std::optional<double> expectedOffsetDb;
};

// How the end of a measurement is shown: the chosen curve, read and checked.
struct ReportOptions
{
    link::GainCurve curve;
    bool printJson = false;
    std::optional<double> expectedOffsetDb;
};

// The curve of `choice`, read; nothing, with the reason in `error`, when it is refused.
std::optional<ReportOptions> readReportOptions(const CurveChoice& choice, juce::String& error);

// Prints how a measurement ended, as the player shows it: the recommendation in words and
// numbers, or the state, code and message of a failure (on the error stream). Returns the exit
// code: 0 for a recommendation, 130 when cancelled, 1 for every other end.
int reportMeasurement(const juce::var& status, const ReportOptions& options);

} // namespace velmora::player
