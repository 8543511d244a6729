#pragma once

#include "editor/EditorTexts.h"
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

// What the window shows outside the chart, worked out from the editor's copies: equal pictures
// draw the same pixels, so the window repaints only the parts whose picture changed.
struct PanelPicture
{
    static PanelPicture of(const plugin::ChartSnapshot& snapshot, const juce::var& status);

    const char* badge = texts::badgeWaiting; // the player's badge in the header
    bool referenceConnected = false;
    LatestLevels latest;
    juce::String heading;
    std::optional<float> progressWidth; // while measuring
};

// Where `before` and `after` differ on a window `width` wide.
juce::RectangleList<int> changedAreas(const PanelPicture& before, const PanelPicture& after, int width);

// Paints a part of the window under the clip within `bounds`, if the clip reaches them at all.
// The bounds hold all it draws, and no shape crosses their right edge (the window's, or the
// plot's). JUCE fills a shape over the whole clip's bounds and cuts it to each of the clip's
// parts, so a shape painted under the clip of a tick that repaints the plot and a meter would
// cost as much as one spanning both.
template <typename Paint>
void paintWithin(juce::Graphics& g, juce::Rectangle<int> bounds, Paint&& paint)
{
    if (! g.clipRegionIntersects(bounds))
        return;
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(bounds);
    paint();
}

// Everything of the window that is not a child control, in drawing order; `paintChartHere`
// draws the chart in its place, covering `coveredByChart` wholly (nothing else is drawn
// there). Message thread.
void paintEditor(juce::Graphics& g, int width, const PanelPicture& picture,
                 const std::function<void(juce::Graphics&)>& paintChartHere, juce::Rectangle<int> coveredByChart = {});
inline void paintEditor(juce::Graphics& g, int width, const plugin::ChartSnapshot& snapshot, const juce::var& status,
                        const std::function<void(juce::Graphics&)>& paintChartHere)
{
    paintEditor(g, width, PanelPicture::of(snapshot, status), paintChartHere);
}

} // namespace velmora::editor
