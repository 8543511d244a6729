/*
 * Steps a LinkWorker by calling advance() under a hand-set clock and checks what it leaves in the
 * session, the status document and the chart. Live levels, queued frames and the cancel flag go in
 * through `shared`, reference levels as messages through send(). The worker acts on them only when
 * a test makes a turn, so the order of clock moves, pushes and turns is itself what many tests
 * examine. A measurement is started first, then fed 100 ms at a time, and needs a turn past its
 * deadline to finish.
 */
#include "measurement/LinkWorker.h"
#include "support/LinkFixture.h"

namespace velmora::measurement
{
namespace
{
using namespace test;

// Drives the worker turn by turn with a hand-moved clock, frames pushed as the audio thread
// would and reference levels sent as the player would.
class LinkWorkerTest : public LinkFixture
{
protected:
    // A test changes gateDb after this construction and expects the worker to notice, so the
    // worker must not settle on the value it has here.
    LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };
    double nextSeq = 1.0;

    void turn() { worker.advance(clock.nowMs()); }

    // The worker's next turn, 10 ms on: the first after a deadline reached by the last.
    void nextTurn()
    {
        // The clock moves before the turn because time is up only strictly after the deadline: a
        // turn exactly on it does not finish the measurement, one 10 ms later does.
        clock.advance(10.0);
        turn();
    }

    // 100 ms of a singing measurement: one live frame, one reference level, ten turns.
    void sing100Ms(double liveDb = -20.0, bool sendReference = true, bool liveVoiced = true)
    {
        for (int i = 0; i < 10; ++i)
        {
            clock.advance(10.0);
            // The frame comes on the tenth step, when the full 100 ms have passed. The first one
            // after a start is therefore dated 100 ms in, just where the measurement window opens,
            // and 10 s give exactly 100 frames.
            if (i == 9)
            {
                const plugin::LevelFrame frame { clock.nowMs(), liveDb, 0.5, liveVoiced };
                // One frame goes two ways: `live` holds the latest level for the status and the
                // chart, `frames` queues it for the measurement.
                shared.live.publish(frame);
                shared.frames.push(frame);
                if (sendReference)
                    send(referenceMessage(nextSeq++, -24.0, 0.0));
            }
            turn();
        }
    }

    void singFor(double seconds, bool sendReference = true)
    {
        // The added half keeps a product just below a whole number from losing a step: 9.9 s gives
        // 99.5, cut to 99 rounds.
        for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i)
            sing100Ms(-20.0, sendReference);
    }

    juce::var published() const { return shared.status.get(); }
};

TEST_F(LinkWorkerTest, AWholeMeasurementEndsWithARecommendation)
{
    startMeasuring(with(startMessage(), "durationSeconds", 10));
    singFor(9.9);
    EXPECT_EQ(state(), "measuring");
    EXPECT_EQ(handler.session().pairedSeconds, 0.0); // set only at completion
    singFor(0.1);
    nextTurn();

    // Live 4 dB above the reference: a gain of 10^(4/20), above the curve's 1.0 at 100 %.
    ASSERT_EQ(state(), "complete") << handler.session().message;
    const auto doc = published();
    EXPECT_EQ(doc["code"].toString(), "reduce_vocal");
    EXPECT_EQ(doc["message"].toString(), juce::String::fromUTF8("建议伴奏设为 100%，并将人声与混响总线整体降低 4.0 dB。"));
    // The completing turn comes 10 ms after the deadline, yet the reported time must be the
    // duration itself.
    EXPECT_EQ(static_cast<double>(doc["elapsedSeconds"]), 10.0);
    EXPECT_NEAR(static_cast<double>(doc["audioSeconds"]), 10.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(doc["pairedSeconds"]), 10.0, 1e-9);
    const auto result = doc["result"];
    EXPECT_TRUE(static_cast<bool>(result["capped"]));
    EXPECT_NEAR(static_cast<double>(result["reduceVocalDb"]), 4.0, 1e-9);
    EXPECT_EQ(static_cast<int>(result["alignmentMs"]), 0);
    EXPECT_NEAR(static_cast<double>(result["usedSeconds"]), 9.6, 1e-9); // the steady pairs
}

// The clock reaches the deadline a moment before the audio thread pushes the frame dated then:
// a turn between the two must not end the measurement without that frame.
TEST_F(LinkWorkerTest, AFrameDatedAtTheDeadlineCountsThoughTheClockGetsThereFirst)
{
    startMeasuring(with(startMessage(), "durationSeconds", 10));
    singFor(9.9);
    // One jump to the deadline with nothing pushed: 99 frames are in and the hundredth is still on
    // its way.
    clock.advance(100.0);
    turn();
    EXPECT_EQ(state(), "measuring");

    const plugin::LevelFrame last { clock.nowMs(), -20.0, 0.5, true };
    shared.frames.push(last);
    send(referenceMessage(nextSeq++, -24.0, 0.0));
    // This turn must take in the queued frame before it judges the measurement; otherwise the two
    // sums below would be 9.9.
    nextTurn();
    ASSERT_EQ(state(), "complete") << handler.session().message;
    EXPECT_NEAR(static_cast<double>(published()["audioSeconds"]), 10.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(published()["pairedSeconds"]), 10.0, 1e-9);
}

TEST_F(LinkWorkerTest, CancelInTheTurnOfTheDeadlineWinsOverCompletion)
{
    startMeasuring(with(startMessage(), "durationSeconds", 10));
    singFor(9.9);
    // Ten turns of 10 ms cover the last 100 ms without a frame. The 99 pairs already taken would
    // be enough to complete, so only the cancel request can change the outcome.
    for (int i = 0; i < 10; ++i) // to the deadline
        nextTurn();
    shared.live.cancelRequested.exchange(true); // pressed just before the turn that would complete it
    nextTurn();
    EXPECT_EQ(state(), "cancelled");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("已在插件中取消检测。"));
    EXPECT_EQ(published()["state"].toString(), "cancelled");
}

TEST_F(LinkWorkerTest, CancelPressedWhileIdleIsForgotten)
{
    shared.live.cancelRequested.exchange(true);
    // The idle turn has to use up the request. If the flag stayed set, the first turn after
    // startMeasuring() would cancel the new measurement.
    turn();
    startMeasuring();
    clock.advance(10.0);
    turn();
    EXPECT_EQ(state(), "measuring");
}

TEST_F(LinkWorkerTest, SettingsChangeAndOverrunInOneTurnReportSettings)
{
    startMeasuring();
    gateDb = -40.0f;
    // No turn drains the queue between these pushes, so 256 frames overrun it. Both failures are
    // then present in the same turn, and the settings change must be the one reported.
    for (int i = 0; i < 256; ++i)
        shared.frames.push({});
    turn();
    EXPECT_EQ(code(), "settings_changed");
}

TEST_F(LinkWorkerTest, OverrunEndsTheMeasurement)
{
    startMeasuring();
    for (int i = 0; i < 256; ++i)
        shared.frames.push({});
    turn();
    EXPECT_EQ(code(), "audio_overrun");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("分析队列溢出，请减轻宿主负载后重试。"));
}

TEST_F(LinkWorkerTest, ReferenceStoppingBeforeTheDeadlineIsLost)
{
    startMeasuring(with(startMessage(), "durationSeconds", 10));
    singFor(9.4);
    // The last reference is now 0.6 s older than the deadline, while live frames run on to the
    // end. The 9.4 s already paired would be overlap enough, so the loss alone decides.
    singFor(0.6, false);
    nextTurn();
    EXPECT_EQ(code(), "reference_lost");
    EXPECT_NEAR(static_cast<double>(published()["pairedSeconds"]), 9.4, 1e-9); // stored before the tests
}

TEST_F(LinkWorkerTest, TenFramesAreNotEnoughAudio)
{
    startMeasuring(with(startMessage(), "durationSeconds", 10));
    const double startMs = clock.nowMs();
    // One millisecond short of the window's opening at 100 ms, so it must not be counted: eleven
    // frames would pass the audio test.
    shared.frames.push({ startMs + 99.0, -20.0, 0.5, true }); // before the window
    for (int i = 1; i <= 10; ++i)
        shared.frames.push({ startMs + 100.0 * i, -20.0, 0.5, true });
    turn();
    EXPECT_EQ(handler.session().liveFrames.size(), 10u);
    clock.set(startMs + 10'000.0);
    nextTurn();
    // The last frame is also some 9 s old by now, but too little audio is tested before lost
    // audio.
    EXPECT_EQ(code(), "no_audio");
}

TEST_F(LinkWorkerTest, WithoutAudioOrPlayerTheChartStillTicks)
{
    const double startMs = clock.nowMs();
    for (int i = 0; i < 100; ++i)
    {
        turn();
        clock.advance(10.0);
    }
    // Turns were made at 0, 10, ... 990 ms, which gives points at 0, 100, ... 900 ms; the last
    // clock move has no turn after it.
    const auto snapshot = shared.chart.snapshot(clock);
    ASSERT_EQ(snapshot.points.size(), 10u);
    for (size_t i = 0; i < snapshot.points.size(); ++i)
    {
        EXPECT_EQ(snapshot.points[i].timeMs, startMs + 100.0 * static_cast<double>(i));
        EXPECT_EQ(snapshot.points[i].liveDb, -120.0f);
        EXPECT_FALSE(snapshot.points[i].liveActive);
        EXPECT_FALSE(snapshot.points[i].referenceActive);
    }
}

TEST_F(LinkWorkerTest, StatusIsRepublishedEveryHundredMilliseconds)
{
    std::vector<juce::DynamicObject*> documents;
    for (int i = 0; i < 100; ++i)
    {
        turn();
        // A republished status is recognised by its new object address. The stored pointers are
        // only compared, never followed.
        if (auto* doc = published().getDynamicObject(); documents.empty() || documents.back() != doc)
            documents.push_back(doc);
        clock.advance(10.0);
    }
    EXPECT_EQ(documents.size(), 10u);
}

TEST_F(LinkWorkerTest, LiveLevelGoesStaleAfterHalfASecond)
{
    shared.live.publish({ clock.nowMs(), -10.0, 0.5, true });
    shared.live.audioRunning = true;
    const auto reported = [&] {
        const auto status = handler.buildStatusDocument();
        return std::pair { static_cast<double>(status["liveDb"]), static_cast<bool>(status["voiced"]) };
    };

    // A level exactly 500 ms old still counts as fresh; the next millisecond makes it stale and
    // also clears audioRunning.
    clock.advance(500.0);
    turn();
    EXPECT_EQ(reported(), std::pair(-10.0, true));
    clock.advance(1.0);
    turn();
    EXPECT_EQ(reported(), std::pair(-120.0, false));
    EXPECT_FALSE(shared.live.audioRunning.load());
    clock.advance(100.0);
    turn();
    EXPECT_EQ(shared.chart.snapshot(clock).points.back().liveDb, -120.0f);

    // Audio resumes: the next frame is reported at once.
    shared.live.publish({ clock.nowMs(), -20.0, 0.5, false });
    // No turn lies between publishing and this check, so the status document must read the live
    // level directly.
    EXPECT_EQ(reported(), std::pair(-20.0, false));
}

TEST(LiveLevels, AFramePublishedWhileTheWorkerResetsItsStalePredecessorIsKept)
{
    // The worker finds frame A stale; before it resets the level, the audio thread publishes B.
    plugin::LiveLevels live;
    live.publish({ 1'000.0, -10.0, 0.5, true });
    const double judgedStampMs = live.lastFrameStampMs.load();
    live.publish({ 1'600.0, -20.0, 0.5, true });
    // The stamp says which frame was judged. As B has replaced A since, the reset must do nothing;
    // without the stamp it would wipe out B's level.
    live.markStale(judgedStampMs);
    EXPECT_EQ(live.reportedDb(), -20.0f);
    EXPECT_TRUE(live.reportedVoiced());

    live.markStale(live.lastFrameStampMs.load());
    EXPECT_EQ(live.reportedDb(), -120.0f);
    EXPECT_FALSE(live.reportedVoiced());
}

TEST_F(LinkWorkerTest, HistoryShowsFreshLevelsAsActive)
{
    send(monitorMessage(1, "player", -30.0));
    shared.live.audioRunning = true;
    // Dated 250 ms back, the oldest age tested as active. After the 251 ms below, the live level
    // is 501 ms old and the reference 251 ms, and neither is active any longer.
    shared.live.publish({ clock.nowMs() - 250.0, -18.0, 0.5, true });
    turn();
    auto point = shared.chart.snapshot(clock).points.back();
    EXPECT_TRUE(point.liveActive);
    EXPECT_TRUE(point.referenceActive);
    EXPECT_EQ(point.liveDb, -18.0f);
    EXPECT_EQ(point.referenceDb, -30.0f);

    clock.advance(251.0);
    turn();
    point = shared.chart.snapshot(clock).points.back();
    EXPECT_FALSE(point.liveActive);
    EXPECT_FALSE(point.referenceActive);
}

} // namespace
} // namespace velmora::measurement
