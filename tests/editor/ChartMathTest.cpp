#include "editor/ChartMath.h"
#include "editor/EditorPainting.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

namespace velmora::editor
{
namespace
{
const juce::Rectangle<float> kChartArea { 60.0f, 172.0f, 748.0f, 300.0f };

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

TEST(ChartMath, LevelsMapFromZeroAtTheTopToMinus72AtTheBottom)
{
    EXPECT_EQ(editor::dbToY(kChartArea, 0.0), 172.0f);
    EXPECT_EQ(editor::dbToY(kChartArea, -72.0), 472.0f);
    EXPECT_EQ(editor::dbToY(kChartArea, 6.0), 172.0f);
    EXPECT_EQ(editor::dbToY(kChartArea, -120.0), 472.0f);
    EXPECT_EQ(static_cast<int>(editor::dbToY(kChartArea, -24.0)), 272);
    EXPECT_EQ(editor::levelFraction(-36.0), 0.5);
}

TEST(ChartMath, TimeMapsTheWindowOntoTheWidth)
{
    EXPECT_EQ(editor::timeToX(kChartArea, 1000.0, 1000.0, 20.0), 60.0f);
    EXPECT_EQ(editor::timeToX(kChartArea, 21000.0, 1000.0, 20.0), 808.0f);
    EXPECT_EQ(editor::timeToX(kChartArea, 6000.0, 1000.0, 20.0), 247.0f);
    EXPECT_LT(editor::timeToX(kChartArea, 900.0, 1000.0, 20.0), 60.0f);
}

TEST(ChartMath, TimeGridLabels)
{
    const char* twenty[] = { "-20 s", "-15 s", "-10 s", "-5 s" };
    const char* ten[] = { "-10 s", "-7.5 s", "-5 s", "-2.5 s" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(editor::timeGridLabel(i, 20.0, false), twenty[i]);
        EXPECT_EQ(editor::timeGridLabel(i, 10.0, false), ten[i]);
    }
    EXPECT_EQ(editor::timeGridLabel(4, 10.0, false), utf8("现在"));
    EXPECT_EQ(editor::timeGridLabel(4, 10.0, true), utf8("冻结点"));
}

TEST(ChartMath, SmoothingFollowsTheActualSpacing)
{
    EXPECT_NEAR(editor::smoothTowards(-60.0f, -20.0f, 100.0), -37.38, 0.01);
    EXPECT_EQ(editor::smoothTowards(-30.0f, -30.0f, 100.0), -30.0f);
    EXPECT_NEAR(editor::smoothTowards(-60.0f, -20.0f, 10'000.0), -20.0, 1e-4);
}

TEST(ChartMath, MonotoneSplineStaysWithinEachSegment)
{
    const std::vector<juce::Point<float>> points { { 0, 100 }, { 10, 80 }, { 20, 40 }, { 30, 60 }, { 40, 60 } };
    const auto t = editor::monotoneTangents(points);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_FLOAT_EQ(t[0], -2.0f);                            // first secant
    EXPECT_FLOAT_EQ(t[1], 2.0f * -2.0f * -4.0f / (-6.0f));  // harmonic mean of -2 and -4
    EXPECT_EQ(t[2], 0.0f);                                   // a minimum stays flat
    EXPECT_EQ(t[3], 0.0f);                                   // so does a flat stretch
    EXPECT_FLOAT_EQ(t[4], 0.0f);                             // last secant

    const auto s = editor::splineSegment({ 0, 100 }, { 30, 90 }, -5.0f, 0.0f);
    EXPECT_EQ(s.control1, juce::Point<float>(10.0f, 90.0f)); // 100 - 50 clamped into [90, 100]
    EXPECT_EQ(s.control2, juce::Point<float>(20.0f, 90.0f));
    EXPECT_EQ(s.end, juce::Point<float>(30.0f, 90.0f));
    EXPECT_EQ(editor::monotoneTangents({ { 5, 5 } }), std::vector<float> { 0.0f });
}

TEST(ChartMath, FormatDb)
{
    EXPECT_EQ(editor::formatDb(-23.44, true), "-23.4");
    EXPECT_EQ(editor::formatDb(3.06, true), "3.1");
    EXPECT_EQ(editor::formatDb(-99.9, true), "-99.9");
    EXPECT_EQ(editor::formatDb(-100.0, true), utf8("−∞"));
    EXPECT_EQ(editor::formatDb(-120.0, true), utf8("−∞"));
    EXPECT_EQ(editor::formatDb(-20.0, false), utf8("—"));
}

TEST(ChartMath, HoverFindsTheNearestPointOlderOnATie)
{
    std::vector<plugin::HistoryPoint> points(3);
    points[0].timeMs = 1000.0;
    points[1].timeMs = 1100.0;
    points[2].timeMs = 1300.0;
    EXPECT_EQ(editor::nearestPoint(points, 1050.0), 0u);
    EXPECT_EQ(editor::nearestPoint(points, 1051.0), 1u);
    EXPECT_EQ(editor::nearestPoint(points, 5000.0), 2u);
    EXPECT_FALSE(editor::nearestPoint({}, 1000.0));
}

TEST(ChartMath, HoverBoxAndProgressBarStayInTheirBounds)
{
    EXPECT_EQ(editor::hoverBoxX(60.0f), 64);
    EXPECT_EQ(editor::hoverBoxX(400.7f), 284);
    EXPECT_EQ(editor::hoverBoxX(807.9f), 568);

    EXPECT_EQ(editor::progressWidth(0.0, 20.0), 1.0f);
    EXPECT_EQ(editor::progressWidth(8.0, 20.0), 192.0f);
    EXPECT_EQ(editor::progressWidth(20.0, 20.0), 480.0f);
    EXPECT_EQ(editor::progressWidth(5.0, 0.0), 1.0f);
}

TEST(EditorTexts, DifferenceNeedsTwoActiveLevelsAboveMinus100)
{
    auto levels = [](double live, double reference, bool liveActive = true, bool referenceActive = true) {
        return LatestLevels { live, reference, liveActive, referenceActive };
    };
    EXPECT_EQ(differenceText(levels(-18.0, -21.5).difference()), "+3.5 dB");
    EXPECT_EQ(differenceText(levels(-21.5, -18.0).difference()), "-3.5 dB");
    EXPECT_EQ(differenceText(levels(-20.0, -20.0).difference()), "0.0 dB");
    EXPECT_FALSE(levels(-100.0, -20.0).difference());
    EXPECT_FALSE(levels(-20.0, -20.0, true, false).difference());
    EXPECT_EQ(differenceText(std::nullopt), utf8("—"));
    EXPECT_FALSE(LatestLevels::of({}).liveActive);
}

juce::var statusDocument(const char* state, double elapsedSeconds = 0.0, double durationSeconds = 20.0)
{
    auto* o = new juce::DynamicObject();
    o->setProperty("state", state);
    o->setProperty("elapsedSeconds", elapsedSeconds);
    o->setProperty("durationSeconds", durationSeconds);
    return juce::var(o);
}

TEST(EditorTexts, ValuesThatRoundToZeroShowNoMinus)
{
    EXPECT_EQ(differenceText(-0.04), "0.0 dB");
    EXPECT_EQ(differenceText(0.04), "+0.0 dB");
    EXPECT_EQ(differenceText(-0.05), "-0.1 dB");
    EXPECT_EQ(editor::formatDb(-0.04, true), "0.0");
    EXPECT_EQ(editor::hoverTimeText(9'970.0, 10'000.0), utf8("0.0 秒")); // the newest point, 30 ms old
}

TEST(EditorTexts, ResultHeadingFollowsTheState)
{
    EXPECT_EQ(resultHeading(statusDocument("measuring", 3.12e-05)), utf8("正在分析 · 3.12e-05 / 20 秒"));
    EXPECT_EQ(resultHeading(statusDocument("measuring", 12.3456789)), utf8("正在分析 · 12.3457 / 20 秒"));
    EXPECT_EQ(resultHeading(statusDocument("complete")), utf8("伴奏建议已生成"));
    EXPECT_EQ(resultHeading(statusDocument("error")), utf8("伴奏音量推荐"));
    EXPECT_EQ(resultHeading(juce::var()), utf8("伴奏音量推荐"));
}

// Every text of the window with a number in it, as the window must show it whatever the locale
// and the C runtime.
void expectNumberTextsOfTheWindow()
{
    EXPECT_EQ(resultHeading(statusDocument("measuring", 3.14684, 10.0)), utf8("正在分析 · 3.14684 / 10 秒"));
    EXPECT_EQ(resultHeading(statusDocument("measuring", 3.12e-05, 12.5)), utf8("正在分析 · 3.12e-05 / 12.5 秒"));
    EXPECT_EQ(editor::timeGridLabel(1, 10.0, false), "-7.5 s");
    EXPECT_EQ(editor::formatDb(-3.46, true), "-3.5");
    EXPECT_EQ(differenceText(1.26), "+1.3 dB");
    EXPECT_EQ(editor::hoverTimeText(8'500.0, 10'000.0), utf8("-1.5 秒"));
}

TEST(EditorTexts, NumbersAreWrittenTheSameEverywhere)
{
    expectNumberTextsOfTheWindow();
}

class EditorTextsUnderACommaLocale : public test::CommaLocale {};

TEST_F(EditorTextsUnderACommaLocale, AreWrittenWithADecimalPoint)
{
    expectNumberTextsOfTheWindow();
}

} // namespace
} // namespace velmora::editor
