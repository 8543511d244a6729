#pragma once

#include "ErrorPlot.h"

namespace velmora::accuracy
{

// The measurement lengths the plot compares, each with its summary.
std::vector<LabelledSummary> lengthCurves(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings);

// docs/accuracy.md: the answer, how the songs were made and judged, what hurts, what the
// singer's settings change, where the method is weak, and the worst songs.
juce::String accuracyReport(const std::vector<SongOutcome>& outcomes, const std::vector<StudySetting>& settings, std::uint64_t firstSeed,
                            const juce::String& plotFileName);

} // namespace velmora::accuracy
