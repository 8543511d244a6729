/*
 * Checks the rules that decide how a measurement ends, calling them directly on hand-built
 * sessions without a worker or a running clock. measuring() gives a bare session and passing() one
 * that meets every completion test; a case then spoils one or more fields and looks at the code
 * that comes back. Since only the first failure found is returned, many cases break several things
 * at once to pin down the order of the tests. The last group moves real parameters through a host
 * to find how large a change counts as one.
 */
#include "measurement/MeasurementLifecycle.h"
#include "support/ParameterHost.h"

#include <gtest/gtest.h>

namespace velmora::measurement
{
namespace
{
constexpr double kStartMs = 10'000.0;
constexpr double kDeadlineMs = kStartMs + 20'000.0;

link::MeasurementSession measuring()
{
    link::MeasurementSession s;
    s.state = link::state::measuring;
    s.startMs = kStartMs;
    s.durationSeconds = 20.0;
    return s;
}

// A session that passes every completion test at the deadline.
link::MeasurementSession passing()
{
    auto s = measuring();
    // Sixty frames 100 ms apart, from 5.9 s before the deadline up to the deadline itself, make
    // about 6 s of voiced audio. The last must lie on the deadline, or lost audio could be
    // reported.
    for (int i = 0; i < 60; ++i)
        takeLiveFrame(s, { kDeadlineMs - 100.0 * (59 - i), -20.0, 0.5, true });
    s.referenceVoicedSeconds = 6.0;
    s.pairedSeconds = 6.0;
    s.lastReferenceTimeMs = kDeadlineMs;
    return s;
}

const char* failureCode(const link::MeasurementSession& s, double nowMs = kDeadlineMs)
{
    // No failure is a null pointer; it becomes an empty string so that EXPECT_STREQ can compare
    // and print both outcomes alike.
    const auto* failure = completionFailure(s, nowMs);
    return failure == nullptr ? "" : failure->code;
}

TEST(MeasurementLifecycle, WindowRunsFromAHundredMillisecondsAfterTheStartToTheDeadline)
{
    const auto s = measuring();
    EXPECT_FALSE(isInsideMeasurementWindow(s, kStartMs + 99.99));
    EXPECT_TRUE(isInsideMeasurementWindow(s, kStartMs + 100.0));
    EXPECT_TRUE(isInsideMeasurementWindow(s, kDeadlineMs));
    // Both ends belong to the window, and time is up only beyond the deadline, so at no moment is
    // a frame still admissible while time is already up.
    EXPECT_FALSE(isInsideMeasurementWindow(s, kDeadlineMs + 0.001));
    EXPECT_FALSE(isTimeUp(s, kDeadlineMs));
    EXPECT_TRUE(isTimeUp(s, kDeadlineMs + 0.001));
}

TEST(MeasurementLifecycle, APassingMeasurementHasNoFailure)
{
    EXPECT_STREQ(failureCode(passing()), "");
}

TEST(MeasurementLifecycle, AudioNeedsElevenFramesSinceTenTenthsSumBelowOne)
{
    auto s = measuring();
    for (int i = 0; i < 10; ++i)
        takeLiveFrame(s, { kStartMs + 100.0 * (i + 1), -20.0, 0.1, false });
    // A tenth has no exact binary form, and ten of them added one by one stop just short of 1.0.
    // The limit of one second is therefore reached with the eleventh frame, after which the
    // missing voice is the next failure.
    EXPECT_EQ(s.audioSeconds, 0.9999999999999999);
    EXPECT_STREQ(failureCode(s), "no_audio");
    takeLiveFrame(s, { kStartMs + 1100.0, -20.0, 0.1, false });
    EXPECT_STREQ(failureCode(s), "no_vocal");
}

struct VoicedCase
{
    int voicedFrames;
    const char* expected;
};

class VoicedFrames : public ::testing::TestWithParam<VoicedCase> {};

TEST_P(VoicedFrames, DecideBetweenNoVocalAndTooShort)
{
    auto s = passing();
    // Only the voiced part is reset; the audio, reference and pairing figures stay good, so the
    // number of voiced frames alone decides.
    s.liveFrames.clear();
    s.liveVoicedSeconds = 0.0;
    for (int i = 0; i < 60; ++i)
        takeLiveFrame(s, { kDeadlineMs - 100.0 * (59 - i), -20.0, 0.5, i < GetParam().voicedFrames });
    EXPECT_STREQ(failureCode(s), GetParam().expected);
}

// At 0.1 s a frame, the edges are 0.2 s, where some voice is recognised, and 5 s, where it is
// enough.
INSTANTIATE_TEST_SUITE_P(MeasurementLifecycle, VoicedFrames,
    ::testing::Values(VoicedCase { 0, "no_vocal" }, VoicedCase { 1, "no_vocal" }, VoicedCase { 2, "vocal_too_short" },
                      VoicedCase { 49, "vocal_too_short" }, VoicedCase { 50, "" }));

TEST(MeasurementLifecycle, LaterTestsInTheirOrder)
{
    auto s = passing();
    s.referenceVoicedSeconds = 0.1;
    EXPECT_STREQ(failureCode(s), "no_reference_vocal");
    s = passing();
    // Two tenths of reference voice are enough for this test, unlike the live voice, which needs 5
    // s. The next test, overlap, then fails at 4.9 s and passes at 5.0 s.
    s.referenceVoicedSeconds = 0.2;
    s.pairedSeconds = 49 / 10.0;
    EXPECT_STREQ(failureCode(s), "overlap_too_short");
    s.pairedSeconds = 50 / 10.0;
    EXPECT_STREQ(failureCode(s), "");

    s = passing();
    // Clipping stays set through the next checks to show that it is tested last: lost audio comes
    // before a lost reference, and that before clipping.
    s.clippingSeen = true;
    s.lastReferenceTimeMs = kDeadlineMs - 600.0; // the reference stopped 0.6 s before the end
    EXPECT_STREQ(failureCode(s), "reference_lost");
    // Judging 600 ms later makes the live frames too old as well, though the session is unchanged.
    EXPECT_STREQ(failureCode(s, kDeadlineMs + 600.0), "audio_lost");
    s.lastReferenceTimeMs = kDeadlineMs;
    EXPECT_STREQ(failureCode(s), "clipping");
}

TEST(MeasurementLifecycle, ClippingIsAPeakFromPoint999)
{
    auto s = measuring();
    takeLiveFrame(s, { kStartMs + 100.0, -1.0, 0.9989, true });
    EXPECT_FALSE(s.clippingSeen);
    takeLiveFrame(s, { kStartMs + 200.0, -1.0, 0.999, true });
    // A quiet frame afterwards must not clear the mark: one clipped frame spoils the whole
    // measurement.
    takeLiveFrame(s, { kStartMs + 300.0, -30.0, 0.01, true });
    EXPECT_TRUE(s.clippingSeen);
    EXPECT_EQ(s.lastLiveFrameMs, kStartMs + 300.0);
    EXPECT_EQ(s.liveFrames.size(), 3u);
}

const char* watchCode(const link::MeasurementSession& s, double gateDb, double pathOffsetDb, int overruns = 0)
{
    const auto* failure = watchFailure(s, gateDb, pathOffsetDb, overruns);
    return failure == nullptr ? "" : failure->code;
}

TEST(MeasurementLifecycle, WatchSeesSettingsBeforeOverruns)
{
    auto s = measuring();
    // Parameters hold floats while the session holds doubles, so the start values are widened from
    // float just as the watched ones are.
    s.gateDbAtStart = static_cast<double>(-45.0f);
    s.pathOffsetDbAtStart = static_cast<double>(0.0f);
    EXPECT_STREQ(watchCode(s, -45.0f, 0.0f, 1), "audio_overrun");
    EXPECT_STREQ(watchCode(s, -40.0f, 0.0f, 1), "settings_changed");
}

struct ParameterMove
{
    const char* id;
    float startDb;

    // Lets GoogleTest name the failing case by parameter and start value instead of printing its
    // raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const ParameterMove& m) { return out << m.id << " from " << m.startDb; }
};

// A parameter moved by a host, one or two steps either way from a start value.
class ParameterMoves : public ::testing::TestWithParam<ParameterMove>
{
protected:
    // The watch's verdict after moving the parameter by `steps` from the start value.
    const char* verdictAfterMoving(int steps)
    {
        test::ParameterHost host;
        const auto& move = GetParam();
        const bool isGate = juce::String(move.id) == plugin::parameterIds::gateDb;
        auto s = measuring();
        // Both ends of the move are what host.set() returns, not the numbers asked for, so any
        // rounding on the way through the parameter is part of the comparison.
        const double start = host.set(move.id, move.startDb);
        (isGate ? s.gateDbAtStart : s.pathOffsetDbAtStart) = start;
        const double moved = host.set(move.id, move.startDb + 0.01f * static_cast<float>(steps));
        return isGate ? watchCode(s, moved, s.pathOffsetDbAtStart) : watchCode(s, s.gateDbAtStart, moved);
    }
};

TEST_P(ParameterMoves, OneStepIsNoChangeAndTwoStepsAre)
{
    test::ParameterHost host;
    const auto* range = dynamic_cast<juce::AudioParameterFloat*>(host.parameters.getParameter(GetParam().id));
    for (const int direction : { 1, -1 })
    {
        // The two-step move decides for both lengths. With a range ending at -20, a start of
        // -20.01 is skipped upwards: one step would reach -20.00, but two would need -19.99.
        if (! range->range.getRange().contains(GetParam().startDb + 0.02f * static_cast<float>(direction)))
            continue; // a move past the range's end is clamped, not a move
        // The watch's tolerance must lie between 0.01 and 0.02 dB, with room for float rounding on
        // either side.
        EXPECT_STREQ(verdictAfterMoving(direction), "") << direction;
        EXPECT_STREQ(verdictAfterMoving(2 * direction), "settings_changed") << direction;
    }
}

// Values such as -33.33 and 16.39 have no exact float, so the steps from them are slightly longer
// or shorter than 0.01.
INSTANTIATE_TEST_SUITE_P(MeasurementLifecycle, ParameterMoves,
    ::testing::Values(ParameterMove { "gateDb", -70.0f }, ParameterMove { "gateDb", -69.99f },
                      ParameterMove { "gateDb", -55.55f }, ParameterMove { "gateDb", -45.0f },
                      ParameterMove { "gateDb", -44.99f }, ParameterMove { "gateDb", -33.33f },
                      ParameterMove { "gateDb", -20.01f }, ParameterMove { "gateDb", -20.0f },
                      ParameterMove { "pathOffsetDb", -24.0f }, ParameterMove { "pathOffsetDb", -12.34f },
                      ParameterMove { "pathOffsetDb", -0.01f }, ParameterMove { "pathOffsetDb", 0.0f },
                      ParameterMove { "pathOffsetDb", 0.01f }, ParameterMove { "pathOffsetDb", 7.77f },
                      ParameterMove { "pathOffsetDb", 16.39f }, ParameterMove { "pathOffsetDb", 23.99f },
                      ParameterMove { "pathOffsetDb", 24.0f }));

} // namespace
} // namespace velmora::measurement
