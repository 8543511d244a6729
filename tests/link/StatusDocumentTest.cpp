#include "link/JsonText.h"
#include "link/StatusDocument.h"
#include "measurement/Recommendation.h"

#include <gtest/gtest.h>

namespace velmora::link
{
namespace
{
const juce::String kId = "0123456789abcdef0123456789abcdef";

enum class Json { integer, number, string, boolean, objectOrNull };

const std::vector<std::pair<const char*, Json>> kStatusFields = {
    { "v", Json::integer }, { "product", Json::string }, { "version", Json::string }, { "type", Json::string },
    { "instanceId", Json::string }, { "port", Json::integer }, { "sessionId", Json::string },
    { "songId", Json::string }, { "revision", Json::string }, { "state", Json::string }, { "code", Json::string },
    { "message", Json::string }, { "durationSeconds", Json::number }, { "elapsedSeconds", Json::number },
    { "liveVoicedSeconds", Json::number }, { "referenceVoicedSeconds", Json::number },
    { "pairedSeconds", Json::number }, { "audioSeconds", Json::number }, { "liveDb", Json::number },
    { "voiced", Json::boolean }, { "monitorVersion", Json::integer }, { "referenceConnected", Json::boolean },
    { "referencePlaying", Json::boolean }, { "referenceDb", Json::number }, { "displaySongId", Json::string },
    { "displayRevision", Json::string }, { "plotGeneration", Json::integer }, { "currentPercent", Json::number },
    { "result", Json::objectOrNull },
};

bool hasType(const juce::var& v, Json type)
{
    switch (type)
    {
        case Json::integer: return v.isInt() || v.isInt64();
        case Json::number: return v.isInt() || v.isInt64() || v.isDouble();
        case Json::string: return v.isString();
        case Json::boolean: return v.isBool();
        case Json::objectOrNull: return v.isVoid() || v.isObject();
    }
    return false;
}

// The document as a player receives it: written to text and parsed again.
juce::var onTheWire(const juce::var& document)
{
    return juce::JSON::parse(link::toJsonText(document));
}

MeasurementSession sessionIn(const char* state)
{
    MeasurementSession s;
    s.sessionId = "s1";
    s.state = state;
    s.startMs = 1000.0;
    s.durationSeconds = 20.0;
    if (juce::String(state) == link::state::complete)
    {
        measurement::AlignmentCandidate best;
        best.diffs = { -4.0 };
        s.gainCurve.assign(101, 1.0);
        s.gainCurve[0] = 0.0;
        s.result = measurement::toResultObject(measurement::computeRecommendation(best, s.gainCurve, 0.0));
    }
    else
    {
        s.result = juce::var(new juce::DynamicObject()); // must never leak out of "complete"
    }
    return s;
}

juce::var build(const MeasurementSession& s, double nowMs = 6000.0, int port = 39841)
{
    plugin::ReferenceDisplay display;
    return link::buildStatusDocument({ kId, port, s, -20.5f, true, display, 3, nowMs });
}

class StatusInEveryState : public ::testing::TestWithParam<const char*> {};

TEST_P(StatusInEveryState, HasItsTwentyNineFieldsInOrderWithTheirTypes)
{
    const auto doc = onTheWire(build(sessionIn(GetParam())));
    const auto& props = doc.getDynamicObject()->getProperties();
    ASSERT_EQ(props.size(), static_cast<int>(kStatusFields.size()));
    for (int i = 0; i < props.size(); ++i)
    {
        EXPECT_EQ(props.getName(i).toString(), kStatusFields[static_cast<size_t>(i)].first);
        EXPECT_TRUE(hasType(props.getValueAt(i), kStatusFields[static_cast<size_t>(i)].second)) << props.getName(i).toString();
    }
    const bool complete = juce::String(GetParam()) == link::state::complete;
    EXPECT_EQ(doc["result"].isObject(), complete);
    EXPECT_EQ(doc["result"].getDynamicObject() != nullptr ? doc["result"].getDynamicObject()->getProperties().size() : 0,
              complete ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(StatusDocument, StatusInEveryState,
    ::testing::Values("idle", "measuring", "complete", "error", "cancelled"));

TEST(StatusDocument, ElapsedSecondsFollowsTheState)
{
    auto s = sessionIn(link::state::measuring);
    EXPECT_EQ(link::elapsedSeconds(s, 500.0), 0.0);         // clock before the start
    EXPECT_EQ(link::elapsedSeconds(s, 6000.0), 5.0);
    EXPECT_EQ(link::elapsedSeconds(s, 60'000.0), 20.0);     // never past the duration
    s.state = link::state::complete;
    EXPECT_EQ(link::elapsedSeconds(s, 6000.0), 20.0);
    s.state = link::state::error;
    EXPECT_EQ(link::elapsedSeconds(s, 6000.0), 0.0);
}

TEST(StatusDocument, IdleDocumentIsExactlyThisText)
{
    MeasurementSession fresh;
    const plugin::ReferenceDisplay display;
    const auto text = link::toJsonText(link::buildStatusDocument({ kId, 39840, fresh, -120.0f, false, display, 0, 1.0 }));
    const auto expected = juce::String::fromUTF8(
        R"({"v": 1, "product": "Velmora", "version": "0.2.2", "type": "status", "instanceId": "0123456789abcdef0123456789abcdef", )"
        R"("port": 39840, "sessionId": "", "songId": "", "revision": "", "state": "idle", "code": "idle", )"
        R"("message": "等待播放器连接。请将插件放在人声与混响汇总总线末端。", "durationSeconds": 20.0, "elapsedSeconds": 0.0, )"
        R"("liveVoicedSeconds": 0.0, "referenceVoicedSeconds": 0.0, "pairedSeconds": 0.0, "audioSeconds": 0.0, )"
        R"("liveDb": -120.0, "voiced": false, "monitorVersion": 1, "referenceConnected": false, "referencePlaying": false, )"
        R"("referenceDb": -120.0, "displaySongId": "", "displayRevision": "", "plotGeneration": 0, "currentPercent": 100.0, )"
        R"("result": null})");
    EXPECT_EQ(text, expected);
}

TEST(StatusDocument, HelloDiffersOnlyInItsType)
{
    const auto status = build(sessionIn(link::state::measuring));
    const auto hello = link::asHello(build(sessionIn(link::state::measuring)));
    EXPECT_EQ(link::toJsonText(hello),
              link::toJsonText(status).replace(R"("type": "status")", R"("type": "hello")"));
}

TEST(StatusDocument, ErrorReplyHasItsFiveFieldsInOrder)
{
    const auto text = link::toJsonText(link::buildErrorReply(kId, link::texts::busy));
    EXPECT_EQ(text, juce::String::fromUTF8(R"({"v": 1, "type": "error", "instanceId": "0123456789abcdef0123456789abcdef", )"
                                           R"("code": "busy", "message": "插件正在检测，请等待或取消当前检测。"})"));
}

TEST(StatusDocument, ReportsTheReferenceAsConnectedForFiveHundredMilliseconds)
{
    MeasurementSession s;
    plugin::ReferenceDisplay display;
    display.referenceTimeMs = 1000.0;
    display.referencePlaying = true;
    const auto at = [&](double nowMs) { return link::buildStatusDocument({ kId, 0, s, 0.0f, false, display, 0, nowMs }); };
    EXPECT_TRUE(static_cast<bool>(at(1500.0)["referenceConnected"]));
    EXPECT_FALSE(static_cast<bool>(at(1501.0)["referenceConnected"]));
    EXPECT_TRUE(static_cast<bool>(at(1600.0)["referencePlaying"])); // the stored flag, unfiltered
}

} // namespace
} // namespace velmora::link
