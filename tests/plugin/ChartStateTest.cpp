/*
 * Exercises the data behind the chart: a bounded history of points, a restart counter and the last
 * reference shown. Changes go in through append, clear and updateReferenceDisplay, and snapshot
 * returns them as seen at the time of the clock it is given. ManualClock stands still until it is
 * set, so the age limit can be tested to the millisecond.
 */
#include "plugin/ChartState.h"

#include "plugin/Clock.h"

#include <gtest/gtest.h>

namespace velmora::plugin
{
namespace
{
// Points differ only in their time, by which the tests recognise them.
HistoryPoint pointAt(double timeMs) { return { timeMs, -20.0f, -30.0f, true, true }; }

TEST(ChartState, StartsEmpty)
{
    ChartState chart;
    const auto snapshot = chart.snapshot(ManualClock());
    EXPECT_TRUE(snapshot.points.empty());
    EXPECT_EQ(snapshot.plotGeneration, 0);
    EXPECT_FALSE(snapshot.referenceConnected);
    EXPECT_FALSE(snapshot.referencePlaying);
    EXPECT_TRUE(snapshot.displaySongId.isEmpty());
}

TEST(ChartState, KeepsTheNewestSixHundredTwentyPointsOldestFirst)
{
    ChartState chart;
    for (int i = 1; i <= 700; ++i)
        chart.append(pointAt(i));

    const auto points = chart.snapshot(ManualClock()).points;
    ASSERT_EQ(points.size(), 620u);
    // Of 700 points the first 80 have been pushed out, so the oldest one left is number 81.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].timeMs, 81.0 + static_cast<double>(i));
}

TEST(ChartState, ClearEmptiesTheChartAndCountsARestart)
{
    ChartState chart;
    for (int i = 0; i < 100; ++i)
        chart.append(pointAt(i));
    chart.clear();

    const ManualClock clock;
    EXPECT_TRUE(chart.snapshot(clock).points.empty());
    EXPECT_EQ(chart.snapshot(clock).plotGeneration, 1);
    chart.append(pointAt(500));
    ASSERT_EQ(chart.snapshot(clock).points.size(), 1u);
    // The new point stands first, with nothing of the 100 cleared points before it.
    EXPECT_EQ(chart.snapshot(clock).points[0].timeMs, 500.0);
}

TEST(ChartState, ANewSongOrRevisionRestartsTheChart)
{
    ChartState chart;
    chart.updateReferenceDisplay(-20.0, true, 100.0, "song", "r1");
    EXPECT_EQ(chart.plotGeneration(), 1); // differs from the empty display
    chart.append(pointAt(1));

    // With the same song and revision only the displayed values change; the chart goes on.
    chart.updateReferenceDisplay(-21.0, true, 200.0, "song", "r1");
    EXPECT_EQ(chart.plotGeneration(), 1);
    EXPECT_EQ(chart.display().referenceDb, -21.0);

    chart.updateReferenceDisplay(-22.0, true, 300.0, "song", "r2");
    EXPECT_EQ(chart.plotGeneration(), 2);
    EXPECT_EQ(chart.display().displayRevision, "r2");
}

TEST(ChartState, ReferenceIsConnectedForFiveHundredMilliseconds)
{
    ChartState chart;
    ManualClock clock(10'000.0);
    // Aged exactly 500 ms at 10,000, which still counts as connected; one millisecond later it
    // does not.
    chart.updateReferenceDisplay(-20.0, true, 9'500.0, "song", "r1");
    auto snapshot = chart.snapshot(clock);
    EXPECT_TRUE(snapshot.referenceConnected);
    EXPECT_TRUE(snapshot.referencePlaying);
    EXPECT_EQ(snapshot.displaySongId, "song");

    clock.set(10'001.0);
    snapshot = chart.snapshot(clock);
    EXPECT_FALSE(snapshot.referenceConnected);
    EXPECT_FALSE(snapshot.referencePlaying); // stale, though the stored flag is still true
    // The age is judged when the snapshot is taken and is not written back.
    EXPECT_TRUE(chart.display().referencePlaying);
}

} // namespace
} // namespace velmora::plugin
