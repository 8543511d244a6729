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

// Where `before` and `after` differ. What is drawn there never crosses an area's right edge, and
// what lies under it comes from the backdrop, so the areas need not reach out to the window's.
juce::RectangleList<int> changedAreas(const PanelPicture& before, const PanelPicture& after);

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

// Everything of a window `width` x `height` outside the chart that no picture changes: the
// background, the header but for the badge, the legend, the level panel without its readings,
// the result card's rule and the footer. Drawn once, copied wherever the window repaints.
juce::Image paintBackdrop(int width, int height);

// Everything of the window that is not a child control, in drawing order: the backdrop, then
// what the picture changes over it; `paintChartHere` draws the chart in its place, covering
// `coveredByChart` wholly (nothing else is drawn there). Message thread.
void paintEditor(juce::Graphics& g, const juce::Image& backdrop, const PanelPicture& picture,
                 const std::function<void(juce::Graphics&)>& paintChartHere, juce::Rectangle<int> coveredByChart = {});
inline void paintEditor(juce::Graphics& g, int width, int height, const plugin::ChartSnapshot& snapshot, const juce::var& status,
                        const std::function<void(juce::Graphics&)>& paintChartHere)
{
    paintEditor(g, paintBackdrop(width, height), PanelPicture::of(snapshot, status), paintChartHere);
}

} // namespace velmora::editor
