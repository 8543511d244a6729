#include "support/LinkFixture.h"

namespace velmora::link
{
namespace
{
using namespace test;

juce::String repeat(const juce::String& unit, int times)
{
    return juce::String::repeatedString(unit, times);
}

const juce::String kCjk = juce::String::fromUTF8("歌");

class LinkRequestHandlerTest : public LinkFixture {};

// ---- envelope ---------------------------------------------------------------------------

struct EnvelopeCase
{
    const char* name;
    juce::var version;
    bool answered;
};

class Envelope : public LinkFixture, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(Envelope, VersionMustBeTheNumberOne)
{
    auto message = discoverMessage();
    message = GetParam().version.isUndefined() ? without(message, "v") : with(message, "v", GetParam().version);
    send(message);
    EXPECT_EQ(! noReply(), GetParam().answered);
}

INSTANTIATE_TEST_SUITE_P(LinkRequestHandler, Envelope,
    ::testing::Values(EnvelopeCase { "integer", 1, true }, EnvelopeCase { "double", 1.0, true },
                      EnvelopeCase { "string", "1", false }, EnvelopeCase { "boolean", true, false },
                      EnvelopeCase { "two", 2, false }, EnvelopeCase { "missing", juce::var::undefined(), false }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LinkRequestHandlerTest, NonObjectsAreDropped)
{
    for (const auto& message : { juce::var(), juce::var("discover"), juce::var(juce::Array<juce::var> { 1 }), juce::var(1) })
        send(message);
    EXPECT_TRUE(noReply());
}

TEST_F(LinkRequestHandlerTest, DiscoverIsAnsweredWithHelloWhateverTheInstanceId)
{
    send(discoverMessage(), 41000);
    send(with(discoverMessage(), "instanceId", "someone-else"), 41001);
    const auto replies = channel.take();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].port, 41000);
    EXPECT_EQ(replies[1].port, 41001);
    EXPECT_EQ(replies[1].json()["type"].toString(), "hello");
    EXPECT_EQ(replies[1].json()["instanceId"].toString(), kInstanceId);
}

TEST_F(LinkRequestHandlerTest, AnotherInstanceIdIsDroppedSilently)
{
    startMeasuring();
    send(with(sessionMessage("poll"), "instanceId", "0123456789abcdef0123456789abcdee"));
    send(with(sessionMessage("cancel"), "instanceId", ""));
    EXPECT_TRUE(noReply());
    EXPECT_EQ(state(), "measuring");
}

// ---- start ----------------------------------------------------------------------------------

struct StartCase
{
    const char* name;
    std::function<juce::var(juce::var)> change;
    const char* expectedCode; // nullptr: accepted
    const char* expectedMessage = nullptr;
};

const char* const kIdsText = "缺少有效的检测、歌曲、链路或客户端标识。";
const char* const kStartText = "需要播放中的分离人声、有效音量曲线和 10–60 秒检测时长。";

auto setField(const char* key, juce::var value)
{
    return [=](juce::var m) { return with(m, key, value); };
}

auto setCurveElement(int index, juce::var value)
{
    return [=](juce::var m) {
        auto curve = m["gainCurve"].clone();
        curve.getArray()->set(index, value);
        return with(m, "gainCurve", curve);
    };
}

// The quadratic curve with element 50 lying `drop` below element 49.
auto withCurveStepDownAt50(double drop)
{
    return setField("gainCurve", curve([drop](int k) {
        const auto quadratic = [](int i) { return (i / 100.0) * (i / 100.0); };
        return k == 50 ? quadratic(49) - drop : quadratic(k);
    }));
}

class StartChecks : public LinkFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartChecks, AnswerAndChangeNothingWhenRejected)
{
    const auto before = statusText();
    const auto published = publishedText();
    send(GetParam().change(startMessage()));
    const auto answer = reply().json();

    if (GetParam().expectedCode == nullptr)
    {
        EXPECT_EQ(answer["type"].toString(), "status");
        EXPECT_EQ(state(), "measuring");
        return;
    }
    EXPECT_EQ(answer["type"].toString(), "error");
    EXPECT_EQ(answer["code"].toString(), GetParam().expectedCode);
    if (GetParam().expectedMessage != nullptr)
    {
        EXPECT_EQ(answer["message"].toString(), juce::String::fromUTF8(GetParam().expectedMessage));
    }
    EXPECT_EQ(statusText(), before);
    EXPECT_EQ(publishedText(), published);
}

INSTANTIATE_TEST_SUITE_P(LinkRequestHandler, StartChecks, ::testing::Values(
    StartCase { "valid", [](juce::var m) { return m; }, nullptr },
    StartCase { "id128CodePoints", setField("sessionId", repeat("a", 128)), nullptr },
    StartCase { "id129CodePoints", setField("sessionId", repeat("a", 129)), "invalid_request", kIdsText },
    StartCase { "id128Cjk", setField("songId", repeat(kCjk, 128)), nullptr },
    StartCase { "id129Cjk", setField("revision", repeat(kCjk, 129)), "invalid_request", kIdsText },
    StartCase { "idEmpty", setField("clientId", ""), "invalid_request", kIdsText },
    StartCase { "idNumber", setField("sessionId", 7), "invalid_request", kIdsText },
    StartCase { "idMissing", [](juce::var m) { return without(m, "songId"); }, "invalid_request", kIdsText },
    StartCase { "curveStringElementOfThree", setField("gainCurve", juce::Array<juce::var> { 0.0, "0.5", 1.0 }), "invalid_curve" },
    StartCase { "curveElementAboveSixteen", setCurveElement(50, 16.5), "invalid_curve" },
    StartCase { "curveStringElement", setCurveElement(50, "0.5"), "invalid_curve" },
    StartCase { "curveBooleanElement", setCurveElement(100, true), "invalid_curve" },
    StartCase { "curveNegativeElement", setCurveElement(0, -1e-12), "invalid_curve" },
    StartCase { "curveElementSixteen", setCurveElement(100, 16.0), nullptr },
    StartCase { "curveHundredElements", setField("gainCurve", curve([](int k) { return k / 99.0; }, 100)), "invalid_request", kStartText },
    StartCase { "curveEmpty", setField("gainCurve", juce::Array<juce::var>()), "invalid_request", kStartText },
    StartCase { "curveNotArray", setField("gainCurve", "curve"), "invalid_request", kStartText },
    StartCase { "curveMissing", [](juce::var m) { return without(m, "gainCurve"); }, "invalid_request", kStartText },
    StartCase { "curveFirst1e9", setCurveElement(0, 1e-9), nullptr },
    StartCase { "curveFirst2e9", setCurveElement(0, 2e-9), "invalid_request", kStartText },
    StartCase { "curveStepDownHalfE9", withCurveStepDownAt50(0.5e-9), nullptr },
    StartCase { "curveStepDown2e9", withCurveStepDownAt50(2e-9), "invalid_request", kStartText },
    StartCase { "curveLastExactly1e6", setField("gainCurve", curve([](int k) { return k == 100 ? 1e-6 : k * 1e-9; })), "invalid_request", kStartText },
    StartCase { "curveLastAbove1e6", setField("gainCurve", curve([](int k) { return k == 100 ? 1.1e-6 : k * 1e-9; })), nullptr },
    StartCase { "percentZero", setField("currentPercent", 0), nullptr },
    StartCase { "percentHundred", setField("currentPercent", 100.0), nullptr },
    StartCase { "percentAbove", setField("currentPercent", 100.01), "invalid_request", kStartText },
    StartCase { "percentString", setField("currentPercent", "50"), "invalid_request", kStartText },
    StartCase { "durationTen", setField("durationSeconds", 10), nullptr },
    StartCase { "durationSixty", setField("durationSeconds", 60.0), nullptr },
    StartCase { "durationBelow", setField("durationSeconds", 9.99), "invalid_request", kStartText },
    StartCase { "durationAbove", setField("durationSeconds", 60.01), "invalid_request", kStartText },
    StartCase { "notPlaying", setField("playing", false), "invalid_request", kStartText },
    StartCase { "playingString", setField("playing", "true"), "invalid_request", kStartText },
    StartCase { "otherMetric", setField("referenceMetric", "rms_dbfs_smoothed"), "invalid_request", kStartText }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LinkRequestHandlerTest, AcceptedStartOpensTheMeasurementWithTheCurrentSettings)
{
    gateDb = -50.25f;
    pathOffsetDb = 1.5f;
    for (int i = 0; i < 256; ++i)
        shared.frames.push({}); // one overrun before the start
    send(with(startMessage(), "currentPercent", 37.5));

    const auto answer = reply().json();
    EXPECT_EQ(answer["state"].toString(), "measuring");
    EXPECT_EQ(answer["code"].toString(), "measuring");
    EXPECT_EQ(answer["message"].toString(), juce::String::fromUTF8("正在检测，请保持正常演唱和音量设置。"));
    EXPECT_EQ(static_cast<double>(answer["currentPercent"]), 37.5);
    EXPECT_EQ(shared.status.get()["state"].toString(), "measuring"); // published before the reply

    const auto& s = handler.session();
    EXPECT_EQ(s.startMs, clock.nowMs());
    EXPECT_EQ(s.clientPort, kPlayerPort);
    EXPECT_EQ(s.gateDbAtStart, -50.25);
    EXPECT_EQ(s.pathOffsetDbAtStart, 1.5);
    EXPECT_EQ(s.overrunCountAtStart, 1);
    EXPECT_EQ(s.gainCurve.size(), 101u);
}

TEST_F(LinkRequestHandlerTest, WhileMeasuringIdentifiersAreCheckedBeforeBusyAndBusyBeforeTheCurve)
{
    startMeasuring();
    send(with(startMessage("s2"), "sessionId", ""));
    EXPECT_EQ(reply().json()["code"].toString(), "invalid_request");
    send(with(startMessage("s2"), "gainCurve", "bad"));
    EXPECT_EQ(reply().json()["code"].toString(), "busy");
}

TEST_F(LinkRequestHandlerTest, RepeatedStartReadsTheStatusAndAnotherClientConflicts)
{
    startMeasuring();
    clock.advance(500.0);
    send(startMessage());
    EXPECT_EQ(reply().json()["state"].toString(), "measuring");
    EXPECT_EQ(handler.session().startMs, clock.nowMs() - 500.0); // nothing restarted

    send(startMessage(), kOtherPort);
    EXPECT_EQ(reply().json()["code"].toString(), "session_conflict");
    send(startMessage("s1", "other"));
    EXPECT_EQ(reply().json()["code"].toString(), "session_conflict");

    send(sessionMessage("cancel"));
    reply();
    send(startMessage(), kOtherPort); // conflicts even when nothing runs
    EXPECT_EQ(reply().json()["code"].toString(), "session_conflict");
}

TEST_F(LinkRequestHandlerTest, StartWaitsForAnotherPlayersLiveLeaseToLapse)
{
    send(monitorMessage(1, "viewer"), kOtherPort);
    clock.advance(1499.0);
    send(startMessage());
    EXPECT_EQ(reply().json()["code"].toString(), "monitor_busy");

    clock.advance(1.0);
    send(startMessage());
    EXPECT_EQ(reply().json()["state"].toString(), "measuring");
}

TEST_F(LinkRequestHandlerTest, TheLeaseHolderItselfMayStart)
{
    send(monitorMessage(1));
    send(startMessage());
    EXPECT_EQ(reply().json()["state"].toString(), "measuring");
}

// ---- poll, cancel and unknown types ---------------------------------------------------------

TEST_F(LinkRequestHandlerTest, BeforeAnyStartEverySessionMessageMismatches)
{
    for (const char* type : { "poll", "cancel", "reference", "anything" })
    {
        send(sessionMessage(type, "", ""));
        EXPECT_EQ(reply().json()["code"].toString(), "session_mismatch") << type;
    }
}

TEST_F(LinkRequestHandlerTest, SessionMessagesMustMatchIdsAndPort)
{
    startMeasuring();
    send(sessionMessage("poll", "s2"));
    send(sessionMessage("poll", "s1", "other"));
    send(sessionMessage("poll"), kOtherPort);
    const auto replies = channel.take();
    ASSERT_EQ(replies.size(), 3u);
    for (const auto& r : replies)
    {
        EXPECT_EQ(r.json()["code"].toString(), "session_mismatch");
        EXPECT_EQ(r.json()["message"].toString(), juce::String::fromUTF8("客户端或检测标识不匹配。"));
    }

    send(sessionMessage("whatever")); // matching ids, unknown type: dropped
    EXPECT_TRUE(noReply());
    send(sessionMessage("poll"));
    EXPECT_EQ(reply().json()["state"].toString(), "measuring");
}

TEST_F(LinkRequestHandlerTest, CancelEndsOnlyARunningMeasurement)
{
    startMeasuring();
    send(sessionMessage("cancel"));
    auto answer = reply().json();
    EXPECT_EQ(answer["state"].toString(), "cancelled");
    EXPECT_EQ(answer["message"].toString(), juce::String::fromUTF8("已取消检测。"));
    EXPECT_TRUE(answer["result"].isVoid());
    EXPECT_EQ(shared.status.get()["state"].toString(), "cancelled");

    const auto before = statusText();
    send(sessionMessage("cancel"));
    EXPECT_EQ(reply().text, before.toStdString());
}

// ---- monitor ----------------------------------------------------------------------------------

TEST_F(LinkRequestHandlerTest, FirstMonitorTakesTheChartAndShowsTheSong)
{
    send(monitorMessage(1));
    EXPECT_TRUE(noReply());
    EXPECT_EQ(shared.chart.plotGeneration(), 2); // takeover, then a new song
    EXPECT_EQ(shared.chart.display().displaySongId, "song");
    EXPECT_EQ(shared.chart.display().referenceTimeMs, clock.nowMs());

    send(monitorMessage(2));
    EXPECT_EQ(shared.chart.plotGeneration(), 2);
    send(monitorMessage(3, "player", -20.0, "song", "r2"));
    EXPECT_EQ(shared.chart.plotGeneration(), 3);
}

TEST_F(LinkRequestHandlerTest, MonitorNeedsAGrowingSeq)
{
    send(monitorMessage(5, "player", -20.0));
    clock.advance(100.0);
    send(monitorMessage(5, "player", -30.0));
    send(monitorMessage(4, "player", -30.0));
    EXPECT_EQ(shared.chart.display().referenceDb, -20.0);
    EXPECT_EQ(shared.chart.display().referenceTimeMs, clock.nowMs() - 100.0);

    send(monitorMessage(5.5, "player", -30.0));
    EXPECT_EQ(shared.chart.display().referenceDb, -30.0);
}

TEST_F(LinkRequestHandlerTest, AnotherPlayerTakesTheChartOnlyAfterTheLeaseLapses)
{
    send(monitorMessage(1));
    clock.advance(1499.0);
    send(monitorMessage(1, "viewer", -30.0), kOtherPort);
    EXPECT_EQ(handler.lease().clientId, "player");

    clock.advance(1.0);
    send(monitorMessage(1, "viewer", -30.0), kOtherPort);
    EXPECT_EQ(handler.lease().clientId, "viewer");
    EXPECT_EQ(shared.chart.plotGeneration(), 3); // same song: only the takeover restarts the chart

    clock.advance(5000.0);
    send(monitorMessage(2, "viewer"), kOtherPort); // the holder goes on after any pause
    EXPECT_EQ(handler.lease().lastContactMs, clock.nowMs());
}

struct MonitorFieldCase
{
    const char* name;
    const char* key;
    juce::var value;
    bool taken;
};

class MonitorFields : public LinkFixture, public ::testing::WithParamInterface<MonitorFieldCase> {};

TEST_P(MonitorFields, AreCheckedBeforeAnythingChanges)
{
    send(with(monitorMessage(1), GetParam().key, GetParam().value));
    EXPECT_EQ(shared.chart.plotGeneration() > 0, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(LinkRequestHandler, MonitorFields, ::testing::Values(
    MonitorFieldCase { "seqMax", "seq", 9007199254740991.0, true },
    MonitorFieldCase { "seqMaxInt64", "seq", juce::int64 { 9007199254740991 }, true },
    MonitorFieldCase { "seqTooLarge", "seq", juce::int64 { 9007199254740992 }, false },
    MonitorFieldCase { "seqFraction", "seq", 3.5, true },
    MonitorFieldCase { "seqNegative", "seq", -1, false },
    MonitorFieldCase { "rmsFloor", "rmsDb", -120, true },
    MonitorFieldCase { "rmsTop", "rmsDb", 24, true },
    MonitorFieldCase { "rmsAbove", "rmsDb", 24.001, false },
    MonitorFieldCase { "ageZero", "ageMs", 0, true },
    MonitorFieldCase { "ageTop", "ageMs", 250, true },
    MonitorFieldCase { "ageAbove", "ageMs", 250.5, false },
    MonitorFieldCase { "playingString", "playing", "true", false },
    MonitorFieldCase { "otherMetric", "referenceMetric", "rms", false },
    MonitorFieldCase { "emptyClient", "clientId", "", false },
    MonitorFieldCase { "numberSong", "songId", 3, false }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LinkRequestHandlerTest, DuringAMeasurementOnlyTheMeasuringClientFeedsTheChart)
{
    startMeasuring();
    send(with(monitorMessage(1, "viewer"), "playing", false), kOtherPort);
    EXPECT_EQ(state(), "measuring");
    EXPECT_EQ(handler.lease().clientId, "");

    send(with(monitorMessage(1), "playing", false));
    EXPECT_EQ(state(), "error");
    EXPECT_EQ(code(), "playback_stopped");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("播放已暂停，请重新检测。"));
    EXPECT_EQ(shared.status.get()["code"].toString(), "playback_stopped");
}

TEST_F(LinkRequestHandlerTest, MonitorOfAnotherSongEndsTheMeasurement)
{
    startMeasuring();
    send(monitorMessage(1, "player", -20.0, "song", "r2"));
    EXPECT_EQ(code(), "context_changed");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("歌曲或播放链路已改变，请重新检测。"));
}

// ---- reference ----------------------------------------------------------------------------------

TEST_F(LinkRequestHandlerTest, ReferenceOutsideAMeasurementIsIgnored)
{
    startMeasuring();
    send(sessionMessage("cancel"));
    channel.take();
    send(referenceMessage(1));
    EXPECT_TRUE(noReply());
    EXPECT_TRUE(handler.session().referenceFrames.empty());
}

TEST_F(LinkRequestHandlerTest, ReferenceContextIsCheckedBeforeItsLevel)
{
    startMeasuring();
    send(with(with(referenceMessage(1), "songId", "other"), "rmsDb", 99));
    EXPECT_EQ(code(), "context_changed");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("歌曲、播放位置或音量链路已改变，请重新检测。"));
}

TEST_F(LinkRequestHandlerTest, ReferenceWithoutPlayingStopsTheMeasurement)
{
    startMeasuring();
    send(without(referenceMessage(1), "playing"));
    EXPECT_EQ(code(), "playback_stopped");
    EXPECT_EQ(handler.session().message, juce::String::fromUTF8("播放已暂停或停止，请播放歌曲后重新检测。"));
    EXPECT_TRUE(noReply());
}

TEST_F(LinkRequestHandlerTest, ReferenceIsVoicedWhenActiveFromMinusSixtyFive)
{
    startMeasuring();
    clock.advance(100.0);
    send(referenceMessage(1, -65.0, 0.0, true));
    clock.advance(100.0);
    send(referenceMessage(2, -65.01, 0.0, true));
    clock.advance(100.0);
    send(referenceMessage(3, -10.0, 0.0, false));

    const auto& frames = handler.session().referenceFrames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0].voiced);
    EXPECT_FALSE(frames[1].voiced);
    EXPECT_FALSE(frames[2].voiced);
    EXPECT_EQ(frames[0].peak, 0.0);
    EXPECT_NEAR(handler.session().referenceVoicedSeconds, 0.1, 1e-12);
    EXPECT_TRUE(noReply());
}

TEST_F(LinkRequestHandlerTest, ReferenceIsTakenFromTheStartToTheDeadlineInclusive)
{
    startMeasuring();
    const double startMs = clock.nowMs();
    send(referenceMessage(1, -20.0, 0.0)); // exactly at the start
    clock.advance(20'000.0);
    send(referenceMessage(2, -21.0, 0.0)); // exactly at the deadline
    clock.advance(0.5);
    send(referenceMessage(3, -22.0, 0.0)); // after it: not stored, still displayed

    const auto& s = handler.session();
    ASSERT_EQ(s.referenceFrames.size(), 2u);
    EXPECT_EQ(s.referenceFrames[0].timeMs, startMs);
    EXPECT_EQ(s.referenceFrames[1].timeMs, startMs + 20'000.0);
    EXPECT_EQ(s.lastReferenceTimeMs, clock.nowMs());
    EXPECT_EQ(shared.chart.display().referenceDb, -22.0);
}

TEST_F(LinkRequestHandlerTest, ReferenceDatedBeforeTheStartMovesTimesButIsNotStored)
{
    startMeasuring();
    send(referenceMessage(1, -30.0, 20.0));
    const auto& s = handler.session();
    EXPECT_TRUE(s.referenceFrames.empty());
    EXPECT_EQ(s.lastReferenceTimeMs, clock.nowMs() - 20.0);
    EXPECT_EQ(shared.chart.display().referenceTimeMs, clock.nowMs() - 20.0);
    EXPECT_EQ(shared.chart.display().referenceDb, -30.0);
    EXPECT_TRUE(shared.chart.display().referencePlaying);
}

TEST_F(LinkRequestHandlerTest, ReferenceThatIsNotLaterIsDroppedButItsSeqIsKept)
{
    startMeasuring();
    clock.advance(1000.0);
    send(referenceMessage(1, -20.0, 0.0));
    send(referenceMessage(2, -20.0, 0.0)); // same time: dropped, seq 2 recorded
    EXPECT_EQ(handler.session().lastReferenceSeq, 2.0);
    clock.advance(100.0);
    send(referenceMessage(2, -20.0, 0.0)); // same seq again: dropped
    EXPECT_EQ(handler.session().referenceFrames.size(), 1u);

    send(with(referenceMessage(3), "ageMs", 250.5)); // bad age: dropped before the seq is recorded
    EXPECT_EQ(handler.session().lastReferenceSeq, 2.0);
    send(referenceMessage(3));
    EXPECT_EQ(handler.session().referenceFrames.size(), 2u);
}

} // namespace
} // namespace velmora::link
