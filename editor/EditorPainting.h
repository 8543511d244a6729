#pragma once

#include "plugin/ChartState.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

namespace velmora::editor
{

// The newest levels of the editor's copy of the chart (-120 and inactive when it is empty).
struct LatestLevels
{
    double liveDb = -120.0, referenceDb = -120.0;
    bool liveActive = false, referenceActive = false;

    static LatestLevels of(const std::vector<plugin::HistoryPoint>& points);

    // Live minus reference, when both are active and above -100 dB.
    std::optional<double> difference() const;
};

// "+3.5 dB", "-3.5 dB", "0.0 dB", or "—" without a difference.
juce::String differenceText(std::optional<double> difference);

// The heading of the result card for this status document.
juce::String resultHeading(const juce::var& status);

// Everything of the window that is not a child control, in drawing order; `paintChartHere`
// draws the chart in its place. Message thread; reads only the editor's copies.
void paintEditor(juce::Graphics& g, int width, const plugin::ChartSnapshot& snapshot, const juce::var& status,
                 const std::function<void(juce::Graphics&)>& paintChartHere);

} // namespace velmora::editor
