#include "measurement/Alignment.h"
#include "measurement/Percentile.h"
#include "support/Frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::measurement
{
namespace
{
using test::constantLevel;
using test::framesEvery100Ms;

plugin::LevelFrame voicedAt(double timeMs, double db = -20.0) { return { timeMs, db, 0.0, true }; }

TEST(Percentile, InterpolatesBetweenSortedValues)
{
    const std::vector<double> values { -2.0, -6.0, -4.0, -3.0, -5.0 };
    EXPECT_NEAR(percentile(values, 0.1), -5.6, 1e-12);
    EXPECT_NEAR(percentile(values, 0.5), -4.0, 1e-12);
    EXPECT_NEAR(percentile(values, 0.9), -2.4, 1e-12);
    EXPECT_NEAR(percentile({ -6.0, -5.0, -4.0, -3.0 }, 0.5), -4.5, 1e-12);
    EXPECT_EQ(percentile({}, 0.5), 0.0);
    EXPECT_EQ(percentile({ 7.0 }, 0.9), 7.0);
}

TEST(EvaluateOffset, PairsWithinSeventyMillisecondsPreferringTheLaterOnATie)
{
    const std::vector<plugin::LevelFrame> reference { voicedAt(1000.0, -30.0), voicedAt(1100.0, -40.0), voicedAt(1300.0, -50.0) };
    // 1050 lies halfway between 1000 and 1100: the later one pairs.
    auto c = evaluateOffset({ voicedAt(1050.0) }, reference, 0);
    ASSERT_EQ(c.pairCount, 1u);
    EXPECT_EQ(c.diffs[0], 20.0);

    EXPECT_EQ(evaluateOffset({ voicedAt(1370.0) }, reference, 0).pairCount, 1u);
    EXPECT_EQ(evaluateOffset({ voicedAt(1370.001) }, reference, 0).pairCount, 0u);
    // A positive offset pairs with earlier reference frames.
    c = evaluateOffset({ voicedAt(1400.0) }, reference, 100);
    ASSERT_EQ(c.pairCount, 1u);
    EXPECT_EQ(c.diffs[0], 30.0);
}

TEST(EvaluateOffset, AnUnvoicedPartnerAddsNothingButIsUsedUp)
{
    const std::vector<plugin::LevelFrame> reference { { 1000.0, -30.0, 0.0, false }, voicedAt(1200.0, -30.0) };
    const auto c = evaluateOffset({ voicedAt(1000.0), voicedAt(1010.0) }, reference, 0);
    EXPECT_EQ(c.pairCount, 0u); // the second live frame cannot pair with the used-up frame
    EXPECT_TRUE(evaluateOffset({}, reference, 0).diffs.empty());
    EXPECT_TRUE(evaluateOffset({ voicedAt(1000.0) }, {}, 0).diffs.empty());
}

TEST(IsSteadyFrame, NeedsTwoCloseVoicedNeighboursEachSideWithinEightDb)
{
    auto frames = framesEvery100Ms(7, 0.0, [](std::size_t i) { return i % 2 == 0 ? -20.0 : -28.0; });
    EXPECT_FALSE(isSteadyFrame(frames, 1));
    EXPECT_TRUE(isSteadyFrame(frames, 2)); // range exactly 8.0 dB
    EXPECT_TRUE(isSteadyFrame(frames, 4));
    EXPECT_FALSE(isSteadyFrame(frames, 5));

    frames[3].rmsDb = -28.01;
    EXPECT_FALSE(isSteadyFrame(frames, 3));
    frames[3].rmsDb = -20.0;
    frames[5].timeMs = frames[4].timeMs + 160.0;
    EXPECT_FALSE(isSteadyFrame(frames, 3)); // a 160 ms gap
    frames[5].timeMs = frames[4].timeMs + 159.9;
    EXPECT_TRUE(isSteadyFrame(frames, 3));
    frames[1].voiced = false;
    EXPECT_FALSE(isSteadyFrame(frames, 3));
}

// `pairs` voiced live frames 4 dB above a constant reference; only a run of `steadyRun` of them
// keeps an even level, the others jump by 20 dB, so the run yields steadyRun - 4 steady pairs.
AlignmentCandidate withSteadyRun(std::size_t pairs, std::size_t steadyRun)
{
    const auto live = framesEvery100Ms(pairs, 0.0, [=](std::size_t i) {
        const bool inRun = i >= 10 && i < 10 + steadyRun;
        return inRun ? -16.0 : (i % 2 == 0 ? -6.0 : -26.0);
    });
    return evaluateOffset(live, framesEvery100Ms(pairs, 0.0, constantLevel(-20.0)), 0);
}

TEST(EvaluateOffset, SteadyPairsReplaceTheRestWhenThereAreEnough)
{
    const auto few = withSteadyRun(60, 28); // 24 steady: all 60 stay
    EXPECT_EQ(few.pairCount, 60u);
    EXPECT_EQ(few.diffs.size(), 60u);

    const auto many = withSteadyRun(200, 54); // 50 steady >= 200 / 4
    EXPECT_EQ(many.pairCount, 200u);
    EXPECT_EQ(many.diffs.size(), 50u);
    EXPECT_EQ(many.diffs.front(), 4.0);
    EXPECT_NEAR(many.pairSpreadDb, 20.0, 1e-9); // from all pairs, before the replacement

    EXPECT_EQ(withSteadyRun(200, 53).diffs.size(), 200u); // 49 steady are not enough
}

AlignmentCandidate candidate(int offsetMs, std::size_t pairs, double spreadDb)
{
    AlignmentCandidate c;
    c.offsetMs = offsetMs;
    c.pairCount = pairs;
    c.pairSpreadDb = spreadDb;
    return c;
}

TEST(PickAlignment, AShiftMustBeSteadierAndKeepMostPairs)
{
    // Offset 0: 120 pairs, 7.0 dB. +100: 118 pairs, 5.2 dB, taken. -100: 4.0 dB is not more than
    // 1.5 dB below 5.2. +200: 90 pairs are under 80 % of 120.
    const auto best = pickAlignment({ candidate(0, 120, 7.0), candidate(100, 118, 5.2), candidate(-100, 110, 4.0),
                                      candidate(200, 90, 2.0), candidate(-200, 10, 0.0), candidate(300, 0, 0.0),
                                      candidate(-300, 0, 0.0), candidate(400, 0, 0.0) });
    EXPECT_EQ(best.offsetMs, 100);
}

TEST(PickAlignment, EightyPercentOfThePairsAtZeroIsEnough)
{
    EXPECT_EQ(pickAlignment({ candidate(0, 100, 9.0), candidate(100, 80, 7.0) }).offsetMs, 100);
    EXPECT_EQ(pickAlignment({ candidate(0, 100, 9.0), candidate(100, 79, 7.0) }).offsetMs, 0);
    EXPECT_EQ(pickAlignment({ candidate(0, 100, 9.0), candidate(100, 100, 7.5) }).offsetMs, 0); // exactly 1.5 narrower
}

TEST(PickAlignment, WithoutFiftyPairsTheMostPairsWinEarliestFirst)
{
    EXPECT_EQ(pickAlignment({ candidate(0, 30, 1.0), candidate(100, 40, 9.0), candidate(-100, 40, 0.0) }).offsetMs, 100);
    EXPECT_EQ(pickAlignment({ candidate(0, 49, 1.0), candidate(100, 50, 20.0), candidate(-100, 300, 19.0) }).offsetMs, 100);
}

TEST(SearchAlignment, FindsTheLagOfALateSinger)
{
    // The reference swings by 12 dB; the live vocal follows it 4 dB higher, 100 ms late.
    const auto referenceLevel = [](std::size_t i) { return -20.0 + 6.0 * std::sin(static_cast<double>(i) * 1.3); };
    const auto reference = framesEvery100Ms(200, 0.0, referenceLevel);
    const auto live = framesEvery100Ms(199, 100.0, [&](std::size_t i) { return referenceLevel(i) + 4.0; });

    const auto best = searchAlignment(live, reference);
    EXPECT_EQ(best.offsetMs, 100);
    EXPECT_EQ(best.pairCount, 199u);
    EXPECT_NEAR(percentile(best.diffs, 0.5), 4.0, 1e-12);
}

} // namespace
} // namespace velmora::measurement
