#pragma once

#include "plugin/LevelHistory.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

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

// One smoothed level curve, laid out in pixels: the line and the area below it.
struct CurveShape
{
    juce::Path line, area;

    bool operator==(const CurveShape& other) const { return line == other.line && area == other.area; }
    bool operator!=(const CurveShape& other) const { return ! operator==(other); }
};

// The readout of the history point under the mouse.
struct HoverReadout
{
    int cursorX, boxX;
    juce::String time, reference, live;

    bool operator==(const HoverReadout& other) const;
    bool operator!=(const HoverReadout& other) const { return ! operator==(other); }
    // Where it draws: the cursor line, and the box with the plot to its right.
    juce::RectangleList<int> areas(const juce::Rectangle<float>& plot) const;
};

// Everything the chart draws, laid out from a ChartView once: equal pictures draw the same
// pixels, so the window repaints the chart only where its picture changed.
struct ChartPicture
{
    static ChartPicture of(const ChartView& view);

    juce::Rectangle<float> area;
    double windowSeconds = 20.0;
    bool frozen = false;
    CurveShape reference, live;
    bool showsEmptyState = true;
    std::optional<HoverReadout> hover;
};

// Where `before` and `after` differ on a window `width` wide: the plot when a curve or the
// empty state changed, the readout's old and new places, the time labels.
juce::RectangleList<int> changedAreas(const ChartPicture& before, const ChartPicture& after, int width);

// The scrolling dual-curve level chart: plot, grids and labels, the smoothed reference and live
// curves, the empty state and the hover readout. Message thread.
void paintChart(juce::Graphics& g, const ChartPicture& picture);
inline void paintChart(juce::Graphics& g, const ChartView& view) { paintChart(g, ChartPicture::of(view)); }

} // namespace velmora::editor
