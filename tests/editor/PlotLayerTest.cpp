// The plot kept as images that move by whole pixels: after every tick, the window repainted only
// where the layer says the plot changed must show exactly what drawing the plot anew draws,
// whatever the moment, the window length and the curves' gaps; and a tick while the curves
// scroll must draw only a few columns anew, so that a change that brings back drawing the whole
// plot every tick fails here without timing anything.

#include "editor/LevelChart.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::editor
{
namespace
{
const juce::Rectangle<float> kArea { 60.0f, 172.0f, 748.0f, 300.0f }; // the editor's plot
const juce::Rectangle<int> kPlot = kArea.toNearestInt();

// A singer and a song, a history point every 100 ms: phrases with rests, the reference a little
// louder, the live level now and then missing for longer than a curve bridges.
std::vector<plugin::HistoryPoint> singing(int points)
{
    std::vector<plugin::HistoryPoint> history;
    for (int i = 1; i <= points; ++i)
    {
        const auto level = static_cast<float>(-20.0 + 6.0 * std::sin(i * 0.21) + 9.0 * std::sin(i * 0.047));
        const bool rest = i % 40 >= 32;
        history.push_back({ i * 100.0, level, level + 4.0f, ! rest && i % 57 != 0 && i % 57 != 1, ! rest });
    }
    return history;
}

PlotPicture pictureAt(const std::vector<plugin::HistoryPoint>& history, double nowMs, double windowSeconds)
{
    return ChartPicture::of({ kArea, history, nowMs, 0.0, false, -1.0f, windowSeconds }).plot;
}

juce::Image painted(PlotLayer& layer, const PlotPicture& picture)
{
    juce::Image image(juce::Image::RGB, kPlot.getRight(), kPlot.getBottom(), true);
    juce::Graphics g(image);
    layer.paint(g, picture);
    return image;
}

// A window showing the plot: each tick repaints only what the layer says changed.
struct PlotWindow
{
    PlotLayer layer;
    juce::Image shown { juce::Image::RGB, kPlot.getRight(), kPlot.getBottom(), true };
    int drawn = 0; // by the last tick

    juce::RectangleList<int> tick(const PlotPicture& picture)
    {
        const auto changed = layer.update(picture);
        drawn = layer.pixelsDrawnLast();
        juce::Graphics g(shown);
        g.reduceClipRegion(changed);
        layer.paint(g, picture);
        return changed;
    }
};

using test::areaOf;

::testing::AssertionResult samePlot(const juce::Image& scrolled, const juce::Image& fresh)
{
    return test::samePixelsIn(kPlot, scrolled, fresh, "drawn anew");
}

// The 25 Hz timer's ticks (40 ms, so the edge moves by 1, 2 or 3 pixels, or by a whole plot after
// a stall) while points arrive every 100 ms, from a history that starts inside the window to one
// that fills the ring.
TEST(PlotLayer, ScrolledShowsWhatDrawingAnewDraws)
{
    for (const double windowSeconds : { 10.0, 20.0, 60.0 })
    {
        const auto history = singing(700);
        PlotWindow window;
        for (double nowMs = 1'000.0; nowMs < 70'000.0; nowMs += nowMs > 30'000.0 && nowMs < 31'000.0 ? 13'333.0 : 40.0)
        {
            const auto picture = pictureAt(history, nowMs, windowSeconds);
            window.tick(picture);
            if (static_cast<int>(nowMs) % 1'000 == 0 || nowMs > 69'000.0)
            {
                PlotLayer fresh;
                ASSERT_TRUE(samePlot(window.shown, painted(fresh, picture))) << windowSeconds << " s window at " << nowMs << " ms";
            }
        }
    }
}

TEST(PlotLayer, ATickWhileTheCurvesScrollDrawsAFewColumns)
{
    const auto history = singing(400);
    const int plotArea = kPlot.getWidth() * kPlot.getHeight();
    PlotWindow window;
    EXPECT_EQ(areaOf(window.tick(pictureAt(history, 30'000.0, 20.0))), plotArea);
    EXPECT_GE(window.drawn, plotArea) << "a new layer draws it all";

    for (double nowMs = 30'040.0; nowMs <= 31'000.0; nowMs += 40.0)
    {
        const auto changed = window.tick(pictureAt(history, nowMs, 20.0));
        EXPECT_TRUE(kPlot.contains(changed.getBounds()));
        // new columns, the time grid's, those around the newest point: a tenth of the plot at most
        EXPECT_LE(window.drawn, plotArea / 10) << "at " << nowMs << " ms";
    }
    EXPECT_TRUE(window.tick(pictureAt(history, 31'000.0, 20.0)).isEmpty()) << "the same picture again";
    EXPECT_EQ(window.drawn, 0) << "the same picture again";
}

} // namespace
} // namespace velmora::editor
