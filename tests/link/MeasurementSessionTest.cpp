/*
 * Checks the life of a measurement session, a plain value changed by free functions. start sets it
 * measuring, takeLiveFrame, takeReference and countPairs feed it, and cancel, fail or complete
 * ends it. Those three and the two take functions return whether the session accepted the call,
 * and the tests rely on that together with the session's contents. An ended session must refuse
 * further input until start is called again.
 */
#include "link/JsonText.h"
#include "link/MeasurementSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::link
{
namespace
{
constexpr double kStartMs = 10'000.0;

MeasurementSession measuring(const char* sessionId = "s1")
{
    StartRequest request { sessionId, "song", "r1", "player", GainCurve(101, 1.0), 50.0, 20.0 };
    MeasurementSession s;
    start(s, std::move(request), 50000, { kStartMs, 3, -45.0, 1.5 });
    return s;
}

// Every member of a session, as text.
std::string members(const MeasurementSession& s)
{
    // The result goes in as JSON text, so a change inside the object shows up too.
    juce::StringArray all { s.sessionId, s.songId, s.revision, s.clientId, s.state, s.code, s.message, toJsonText(s.result) };
    // Numbers are written with 17 decimals so that a tiny change still alters the text. The curve
    // and the frame lists count by size alone. A member added to the session has to be added here
    // to be covered.
    for (const double number : { double(s.clientPort), s.startMs, s.lastReferenceTimeMs, s.lastReferenceSeq, s.lastLiveFrameMs,
                                 s.durationSeconds, s.liveVoicedSeconds, s.referenceVoicedSeconds, s.pairedSeconds,
                                 s.audioSeconds, s.currentPercent, s.gateDbAtStart, s.pathOffsetDbAtStart,
                                 double(s.clippingSeen), double(s.overrunCountAtStart), double(s.gainCurve.size()),
                                 double(s.liveFrames.size()), double(s.referenceFrames.size()) })
        all.add(juce::String(number, 17));
    return all.joinIntoString(" | ").toStdString();
}

struct Ending
{
    // Also becomes the suffix of the generated test's name, so it has to consist of characters
    // valid there.
    const char* name;
    std::function<bool(MeasurementSession&)> end;
};

class FinalState : public ::testing::TestWithParam<Ending> {};

// The player reads a finished measurement until it starts the next one: frames drained and
// levels sent after the end, or a second ending, must change none of it.
TEST_P(FinalState, KeepsEveryMemberUntilTheNextStart)
{
    auto s = measuring();
    // One live and one reference frame give the session contents of its own before it ends, so the
    // comparison covers more than default values.
    ASSERT_TRUE(takeLiveFrame(s, { kStartMs + 100.0, -20.0, 0.5, true }));
    ASSERT_TRUE(takeReference(s, 1.0, { kStartMs + 50.0, -24.0, 0.0, true }));
    ASSERT_TRUE(GetParam().end(s));
    const auto ended = members(s);

    EXPECT_FALSE(takeLiveFrame(s, { kStartMs + 200.0, -20.0, 1.0, true }));
    EXPECT_FALSE(takeReference(s, 2.0, { kStartMs + 150.0, -24.0, 0.0, true }));
    // countPairs gives no result to check here, so the comparison of members below is what would
    // reveal a change.
    countPairs(s, 60);
    EXPECT_FALSE(cancel(s, texts::cancelledByPlayer));
    EXPECT_FALSE(fail(s, texts::referenceLost));
    EXPECT_FALSE(complete(s, "recommended", "-", juce::var(new juce::DynamicObject())));
    EXPECT_EQ(members(s), ended);
}

INSTANTIATE_TEST_SUITE_P(MeasurementSession, FinalState,
    ::testing::Values(Ending { "cancelled", [](MeasurementSession& s) { return cancel(s, texts::cancelledInPlugin); } },
                      Ending { "error", [](MeasurementSession& s) { return fail(s, texts::clipping); } },
                      Ending { "complete", [](MeasurementSession& s) {
                                  return complete(s, "recommended", "-", juce::var(new juce::DynamicObject()));
                              } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MeasurementSession, TheLinkItselfFailsOnlyBeforeTheFirstMeasurement)
{
    // A session that was never started accepts a failure, unlike one that has already ended, as
    // FinalState shows.
    MeasurementSession s;
    EXPECT_TRUE(fail(s, texts::portUnavailable));
    EXPECT_EQ(s.state, "error");
    EXPECT_EQ(s.code, "port_unavailable");
}

// A new measurement forgets the last one, result included, and takes frames into the room the
// last one had, so that a running measurement never allocates.
TEST(MeasurementSession, StartReplacesTheLastMeasurementKeepingTheRoomForFrames)
{
    auto s = measuring();
    // The last frame is dated 200 * 100 ms = 20 s after the start, exactly at the end of the
    // duration, and must still be taken.
    for (int i = 1; i <= 200; ++i) // the whole 20 s
        ASSERT_TRUE(takeLiveFrame(s, { kStartMs + 100.0 * i, -20.0, 1.0, true }));
    ASSERT_TRUE(takeReference(s, 7.0, { kStartMs + 100.0, -24.0, 0.0, true }));
    countPairs(s, 60);
    ASSERT_TRUE(complete(s, "recommended", "-", juce::var(new juce::DynamicObject())));
    const auto* liveRoom = s.liveFrames.data();

    start(s, { "s2", "song", "r2", "player", GainCurve(101, 1.0), 50.0, 20.0 }, 50000, { kStartMs + 30'000.0, 0, -45.0, 0.0 });
    EXPECT_EQ(s.state, "measuring");
    EXPECT_TRUE(s.result.isVoid());
    EXPECT_TRUE(s.liveFrames.empty() && s.referenceFrames.empty());
    // The same address means that clearing the frames kept the vector's storage; a new allocation
    // would normally move it.
    EXPECT_EQ(s.liveFrames.data(), liveRoom);
    // One sum checks four counters, which works as long as none of them can be negative.
    EXPECT_EQ(s.audioSeconds + s.liveVoicedSeconds + s.referenceVoicedSeconds + s.pairedSeconds, 0.0);
    EXPECT_FALSE(s.clippingSeen);
    EXPECT_EQ(s.lastReferenceSeq, -1.0);
    EXPECT_EQ(s.lastLiveFrameMs + s.lastReferenceTimeMs, 0.0);
}

} // namespace
} // namespace velmora::link
