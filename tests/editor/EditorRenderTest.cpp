// The window rendered by JUCE's software renderer into an image, probed at places whose
// colours are fixed. Text is never compared: fonts differ between machines.

#include "editor/ChartMath.h"
#include "editor/EditorFonts.h"
#include "editor/EditorPainting.h"
#include "editor/LevelChart.h"
#include "editor/Palette.h"
#include "support/EveryMessage.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

namespace velmora::editor
{
namespace
{
using namespace test;

const juce::Rectangle<float> kChartArea { 60.0f, 172.0f, 748.0f, 300.0f };
const juce::Colour kBackground { 0xff1c1e25 };
const juce::Colour kPlot { 0xff16181f };
const juce::Colour kMeterWell { 0xff0e1015 };

juce::Image render(const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, 1040, 690, true);
    juce::Graphics g(image);
    paint(g);
    return image;
}

plugin::HistoryPoint point(double timeMs, float db, bool active = true)
{
    return { timeMs, db, db, active, active };
}

juce::var statusDocument(const char* state, double elapsed = 0.0)
{
    auto* o = new juce::DynamicObject();
    o->setProperty("state", state);
    o->setProperty("elapsedSeconds", elapsed);
    o->setProperty("durationSeconds", 20.0);
    return juce::var(o);
}

juce::Image renderChart(const std::vector<plugin::HistoryPoint>& points, double nowMs, float hoverX = -1.0f, double clearedAtMs = 0.0)
{
    return render([&](juce::Graphics& g) {
        paintChart(g, { kChartArea, points, nowMs, clearedAtMs, false, hoverX, 20.0 });
    });
}

TEST(ChartRendering, GridAndPlotColours)
{
    const auto image = renderChart({}, 100'000.0);
    EXPECT_TRUE(pixelIs(image, 100, 200, kPlot));
    EXPECT_TRUE(pixelIs(image, 100, 272, juce::Colour(0xff353842)));  // the -24 dB line
    EXPECT_TRUE(pixelIs(image, 100, 222, juce::Colour(0xff2a2d36)));  // the -12 dB line
    EXPECT_TRUE(pixelIs(image, 247, 200, juce::Colour(0xff262932)));  // a time line
}

TEST(ChartRendering, AGapOfMoreThan300MsBreaksTheCurve)
{
    // Active points at -30 dB (y 297) with one gap; the curves cross it only when it is joined.
    const double now = 100'000.0;
    const auto points = [](double gapMs) {
        return std::vector<plugin::HistoryPoint> { point(89'000.0, -30.0f), point(89'100.0, -30.0f), point(89'100.0 + gapMs, -30.0f),
                                           point(89'200.0 + gapMs, -30.0f), point(89'300.0 + gapMs, -30.0f) };
    };
    const auto joined = renderChart(points(300.0), now);
    const auto broken = renderChart(points(301.0), now);
    const int x = static_cast<int>(editor::timeToX(kChartArea, 89'250.0, now - 20'000.0, 20.0));
    EXPECT_FALSE(pixelIs(joined, x, 297, kPlot, 10));
    EXPECT_TRUE(pixelIs(broken, x, 297, kPlot, 10));
}

TEST(ChartRendering, ASinglePointIsInvisibleAndTwoMakeALine)
{
    const double now = 100'000.0;
    const int x = static_cast<int>(editor::timeToX(kChartArea, 90'000.0, now - 20'000.0, 20.0));
    const auto single = renderChart({ point(89'900.0, -30.0f, false), point(90'000.0, -30.0f), point(90'100.0, -30.0f, false) }, now);
    EXPECT_FALSE(anyPixel(single, { x - 4, 290, 9, 15 }, editor::palette::liveCurveColour));
    const auto pair = renderChart({ point(89'950.0, -30.0f), point(90'050.0, -30.0f) }, now);
    EXPECT_TRUE(anyPixel(pair, { x - 2, 295, 5, 5 }, editor::palette::liveCurveColour));
}

TEST(ChartRendering, HoverReadoutReachesA160MsNeighbour)
{
    const double now = 100'000.0;
    const std::vector<plugin::HistoryPoint> points { point(90'000.0, -36.0f) };
    const float hoverAtPoint = editor::timeToX(kChartArea, 90'000.0, now - 20'000.0, 20.0);
    const float msPerPixel = 20'000.0f / 748.0f;
    const auto within = renderChart(points, now, hoverAtPoint + 150.0f / msPerPixel);
    const auto beyond = renderChart(points, now, hoverAtPoint + 170.0f / msPerPixel);
    const int boxX = editor::hoverBoxX(hoverAtPoint + 160.0f / msPerPixel);
    EXPECT_TRUE(pixelIs(within, boxX + 5, 250, juce::Colour(0xff2b2e38), 6)); // the box over the plot
    EXPECT_TRUE(pixelIs(beyond, boxX + 5, 250, kPlot));
}

juce::Image renderPanel(double liveDb, double referenceDb, const juce::var& status = statusDocument("idle"))
{
    plugin::ChartSnapshot snapshot;
    snapshot.points.push_back(point(1000.0, 0.0f));
    snapshot.points.back().liveDb = static_cast<float>(liveDb);
    snapshot.points.back().referenceDb = static_cast<float>(referenceDb);
    return render([&](juce::Graphics& g) { paintEditor(g, 1040, 690, snapshot, status, [](juce::Graphics&) {}); });
}

TEST(EditorPainting, BackgroundAndHeaderGradient)
{
    const auto image = renderPanel(-20.0, -20.0);
    EXPECT_TRUE(pixelIs(image, 5, 300, kBackground));
    EXPECT_TRUE(pixelIs(image, 500, 0, juce::Colour(0xff30323a)));
    EXPECT_TRUE(pixelIs(image, 500, 45, juce::Colour(0xff30323a).interpolatedWith(juce::Colour(0xff20222a), 0.5f), 2));
    EXPECT_TRUE(pixelIs(image, 500, 89, kBackground)); // the band ends at 88
}

TEST(EditorPainting, MetersFillToTheirLevel)
{
    // -36 dB fills half of the inner well (179 px): the bar starts at y 286.5.
    const auto image = renderPanel(-18.0, -36.0);
    EXPECT_TRUE(pixelIs(image, 875, 283, kMeterWell));
    EXPECT_FALSE(pixelIs(image, 875, 290, kMeterWell, 10));
    EXPECT_TRUE(near(image.getPixelAt(875, 290), editor::palette::referenceCurveColour, 12));
    // -18 dB fills three quarters: the bar starts at y 241.75.
    EXPECT_TRUE(pixelIs(image, 966, 238, kMeterWell));
    EXPECT_TRUE(near(image.getPixelAt(966, 245), editor::palette::liveCurveColour, 12));
}

TEST(EditorPainting, DifferenceIsAmberWhenTheSingerIsLouderAndCyanWhenQuieter)
{
    const juce::Rectangle<int> value { 843, 469, 158, 30 };
    const auto louder = renderPanel(-18.0, -21.5);
    EXPECT_TRUE(anyPixel(louder, value, editor::palette::liveCurveColour));
    EXPECT_FALSE(anyPixel(louder, value, editor::palette::referenceCurveColour));
    const auto quieter = renderPanel(-21.5, -18.0);
    EXPECT_TRUE(anyPixel(quieter, value, editor::palette::referenceCurveColour));
    EXPECT_FALSE(anyPixel(quieter, value, editor::palette::liveCurveColour));
}

TEST(EditorPainting, ProgressBarShowsTheElapsedShare)
{
    const auto image = renderPanel(-20.0, -20.0, statusDocument("measuring", 8.0)); // 192 of 480 px
    EXPECT_TRUE(pixelIs(image, 364 + 188, 642, editor::palette::liveCurveColour));
    EXPECT_TRUE(pixelIs(image, 364 + 196, 642, kBackground));
    // Its last second: the bar's end is drawn whole, as its middle is.
    const auto full = renderPanel(-20.0, -20.0, statusDocument("measuring", 20.0));
    EXPECT_EQ(full.getPixelAt(364 + 479, 642).toDisplayString(true), full.getPixelAt(364 + 240, 642).toDisplayString(true));
    const auto complete = renderPanel(-20.0, -20.0, statusDocument("complete", 20.0));
    EXPECT_TRUE(pixelIs(complete, 364 + 100, 642, kBackground));
}

// Every message the window can show, from the lists it shows them from, and its labels: each
// character has a glyph of its own in the window's typeface. A character it lacks gets the
// typeface's box for a missing glyph, the outline of a private-use code point no font fills.
TEST(EditorFonts, EveryChineseTextOfTheWindowHasGlyphs)
{
    const auto typeface = editor::editorFont(13.0f).getTypefacePtr();
    ASSERT_NE(typeface, nullptr);
    juce::Path missing;
    typeface->getOutlineForGlyph(0x10fffd, missing);
    auto texts = test::everyMessageShown();
    for (const char* label : { "人声识别门限", "链路校准", "取消检测", "冻结图表", "继续滚动", "清空图表", "10 秒", "RMS dBFS", "现在",
                               "冻结点", "原唱干声  −∞ dBFS", "宿主人声  — dBFS", "人声与伴奏 · 实时电平对比", "宿主人声总线",
                               "100 ms · 平滑显示", "原唱", "宿主", "宿主 − 原唱", "12.3457 / 20 秒",
                               "曲线已平滑 · 数值为原始 RMS · 冻结不停止检测" })
        texts.add(juce::String::fromUTF8(label));
    for (const auto& text : texts)
        for (auto c = text.getCharPointer(); ! c.isEmpty();)
        {
            const auto character = c.getAndAdvance();
            juce::Path outline;
            typeface->getOutlineForGlyph(static_cast<int>(character), outline);
            EXPECT_NE(outline.toString(), missing.toString())
                << text << ": no glyph for U+" << juce::String::toHexString(static_cast<int>(character)).toUpperCase();
        }
}

} // namespace
} // namespace velmora::editor
