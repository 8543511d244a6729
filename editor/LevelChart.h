#pragma once

#include "plugin/LevelHistory.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora::editor
{

// What the chart shows: the editor's own copies and view state.
struct ChartView
{
    juce::Rectangle<float> area;
    const std::vector<plugin::HistoryPoint>& points; // oldest first
    double lastSnapshotMs;                   // the right edge
    double clearedAtMs;                      // older points are hidden
    bool frozen;
    float hoverX;                            // -1 when the mouse is not over the plot
    double windowSeconds;
};

// The scrolling dual-curve level chart: plot, grids and labels, the smoothed reference and live
// curves, the empty state and the hover readout. Message thread; reads only `view`.
void paintChart(juce::Graphics& g, const ChartView& view);

} // namespace velmora::editor
