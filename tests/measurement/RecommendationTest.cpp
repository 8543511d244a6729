/*
 * Checks how level differences become an accompaniment percentage, a message and a result object.
 * The median difference plus the path offset is turned into a gain, which is looked up in a curve
 * of 101 entries, one for each percent. A gain above the last entry is capped at 100 %, and the
 * remainder becomes a reduction of the vocal. buildRecommendation() finally stores the outcome in
 * the session.
 */
#include "measurement/Recommendation.h"

#include <gtest/gtest.h>

namespace velmora::measurement
{
namespace
{
link::GainCurve quadraticCurve()
{
    link::GainCurve curve;
    for (int k = 0; k <= 100; ++k)
        curve.push_back((k / 100.0) * (k / 100.0));
    return curve;
}

// Differences whose median is `median` and whose 10th..90th percentile spread is small.
AlignmentCandidate withMedian(double median, int offsetMs = 0)
{
    AlignmentCandidate c;
    c.offsetMs = offsetMs;
    // 61 values 0.01 dB apart lie evenly around the median, with about 0.48 dB between the 10th
    // and 90th percentiles. They also count as 61 pairs, or 6.1 s used.
    for (int i = -30; i <= 30; ++i)
        c.diffs.push_back(median + i * 0.01);
    c.pairCount = c.diffs.size();
    return c;
}

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

TEST(Recommendation, QuadraticCurveExample)
{
    const auto r = computeRecommendation(withMedian(-4.0), quadraticCurve(), 1.0);
    EXPECT_NEAR(r.targetEffectiveGain, 0.70795, 1e-5);
    // -4 dB plus the offset of 1 is -3 dB, a gain of 0.70795. It lies between 0.7056 at 84 % and
    // 0.7225 at 85 %, and linear interpolation gives 84.1388; the exact square root would give
    // 84.1395.
    EXPECT_NEAR(r.recommendedPercent, 84.1388, 1e-4);
    EXPECT_FALSE(r.capped);
    EXPECT_EQ(r.reduceVocalDb, 0.0);
    EXPECT_EQ(recommendationMessage(r), utf8("建议伴奏音量设为 84.1%。"));
}

TEST(Recommendation, CappedExample)
{
    const auto r = computeRecommendation(withMedian(2.5), quadraticCurve(), 0.5);
    EXPECT_TRUE(r.capped);
    EXPECT_EQ(r.recommendedPercent, 100.0);
    EXPECT_NEAR(r.targetEffectiveGain, 1.41254, 1e-5);
    // 2.5 + 0.5 = 3 dB is a gain of 1.41254, and as the curve ends at 1.0, the whole 3 dB is left
    // for the vocal.
    EXPECT_NEAR(r.reduceVocalDb, 3.0, 1e-9);
    EXPECT_EQ(recommendationMessage(r), utf8("建议伴奏设为 100%，并将人声与混响总线整体降低 3.0 dB。"));
}

struct SpreadCase
{
    double spreadDb;
    bool review;
    const char* suffix;
};

class SpreadWarning : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadWarning, FollowsEitherMessageAboveSixDb)
{
    for (const bool capped : { false, true })
    {
        // Filled by hand, so that the spread can be set freely and tried with both the plain and
        // the capped message.
        Recommendation r;
        r.capped = capped;
        r.recommendedPercent = capped ? 100.0 : 50.0;
        r.reduceVocalDb = capped ? 2.0 : 0.0;
        r.spreadDb = GetParam().spreadDb;
        EXPECT_EQ(r.needsReview(), GetParam().review);
        EXPECT_TRUE(recommendationMessage(r).endsWith(utf8(GetParam().suffix))) << recommendationMessage(r);
        EXPECT_EQ(toResultObject(r)["confidence"].toString(), GetParam().review ? "review" : "normal");
    }
}

// The limit is judged on the unrounded spread: 6.01 warns although the message then shows 6.0,
// while 6.0 itself does not. A bare full stop as suffix means that no warning follows.
INSTANTIATE_TEST_SUITE_P(Recommendation, SpreadWarning,
    ::testing::Values(SpreadCase { 6.0, false, "。" }, SpreadCase { 6.01, true, " 电平差波动 6.0 dB，请试听复核。" },
                      SpreadCase { 7.46, true, " 电平差波动 7.5 dB，请试听复核。" }));

TEST(Recommendation, PercentIsWrittenWithOneDecimalButKeptWhole)
{
    Recommendation r;
    r.recommendedPercent = 99.96;
    EXPECT_EQ(recommendationMessage(r), utf8("建议伴奏音量设为 100.0%。"));
    EXPECT_EQ(static_cast<double>(toResultObject(r)["recommendedPercent"]), 99.96);
}

TEST(Recommendation, TargetEqualToTheLastEntryIsNotCapped)
{
    const auto r = computeRecommendation(withMedian(0.0), quadraticCurve(), 0.0);
    // 0 dB is a gain of exactly 1.0, the curve's last entry; only a gain above it is capped.
    EXPECT_FALSE(r.capped);
    EXPECT_NEAR(r.recommendedPercent, 100.0, 1e-9);
}

TEST(Recommendation, FlatStretchesTakeTheFirstEntryThatReachesTheTarget)
{
    link::GainCurve curve(101, 0.5);
    curve[0] = 0.0;
    curve[100] = 1.0;
    // 0.25 is half way from 0 at 0 % to 0.5 at 1 %, hence 0.5 %.
    EXPECT_NEAR(percentForGain(curve, 0.25), 0.5, 1e-12);
    EXPECT_NEAR(percentForGain(curve, 0.5), 1.0, 1e-12);  // reached at 1 %, not later
    EXPECT_NEAR(percentForGain(curve, 0.75), 99.5, 1e-12);

    curve[1] = 0.5e-12; // a step of 1e-12 or less gives fraction 0
    curve[2] = 1.0e-12;
    // The entry at 2 % is the first to reach the target, but its step of 0.5e-12 is too small to
    // divide by, so the answer stays at the entry below, 1 %.
    EXPECT_EQ(percentForGain(curve, 0.9e-12), 1.0);
    // A target that no entry reaches gives 0, so the 100 % of a capped recommendation cannot come
    // from this lookup.
    EXPECT_EQ(percentForGain(curve, 2.0), 0.0);
}

TEST(Recommendation, ResultObjectHasItsTenKeysInOrder)
{
    const auto r = computeRecommendation(withMedian(-4.0, -200), quadraticCurve(), 1.0);
    const auto result = toResultObject(r);
    const auto& props = result.getDynamicObject()->getProperties();
    const char* keys[] = { "recommendedPercent", "targetEffectiveGain", "reduceVocalDb", "capped", "spreadDb",
                           "confidence", "pathOffsetDb", "usedSeconds", "alignmentMs", "method" };
    ASSERT_EQ(props.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(props.getName(i).toString(), keys[i]);
    EXPECT_TRUE(result["alignmentMs"].isInt());
    EXPECT_EQ(static_cast<int>(result["alignmentMs"]), -200);
    EXPECT_NEAR(static_cast<double>(result["usedSeconds"]), 6.1, 1e-12);
    EXPECT_EQ(static_cast<double>(result["pathOffsetDb"]), 1.0);
    EXPECT_EQ(result["method"].toString(), "aligned_gated_rms_median_v2");
}

TEST(Recommendation, CompletesTheSession)
{
    link::MeasurementSession session;
    session.state = link::state::measuring;
    session.gainCurve = quadraticCurve();
    session.pathOffsetDbAtStart = 0.5;
    // The offset is the one saved at the start: 2.5 + 0.5 dB exceeds the curve's end, hence
    // "reduce_vocal".
    buildRecommendation(session, withMedian(2.5));
    EXPECT_EQ(session.state, "complete");
    EXPECT_EQ(session.code, "reduce_vocal");
    EXPECT_TRUE(session.result.isObject());
}

} // namespace
} // namespace velmora::measurement
