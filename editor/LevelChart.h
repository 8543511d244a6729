#pragma once

#include "editor/PlotLayer.h"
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
    double lastSnapshotMs;                   // the moment shown (the right edge rounds it down to a pixel)
    double clearedAtMs;                      // older points are hidden
    bool frozen;
    float hoverX;                            // -1 when the mouse is not over the plot
    double windowSeconds;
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

    PlotPicture plot;
    bool frozen = false;
    bool showsEmptyState = true;
    std::optional<HoverReadout> hover;
};

// Where `before` and `after` differ on a window `width` wide, given where the plot's own pixels
// changed (PlotLayer::update): those, the readout's old and new places, the time labels. What
// is drawn over the plot (the readout, the empty state) is repainted whole where the plot's
// changes reach it, as a shape drawn across the right edge of a repainted area would differ.
juce::RectangleList<int> changedAreas(const ChartPicture& before, const ChartPicture& after, int width,
                                      const juce::RectangleList<int>& plotChanged);

// What is drawn over the plot: the empty state (over all of it) or the readout.
juce::RectangleList<int> drawnOverThePlot(const ChartPicture& picture);

// The scrolling dual-curve level chart: the plot with its grid and both curves, kept by `plot`
// from one paint to the next, the labels, the empty state and the hover readout. Message thread.
void paintChart(juce::Graphics& g, const ChartPicture& picture, PlotLayer& plot);

// The chart drawn anew.
inline void paintChart(juce::Graphics& g, const ChartView& view)
{
    PlotLayer plot;
    paintChart(g, ChartPicture::of(view), plot);
}

} // namespace velmora::editor
