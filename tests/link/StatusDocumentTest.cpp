/*
 * Pins down the JSON documents a player receives: status, hello and error reply. Sessions are
 * filled in by hand instead of being run, turned into a document by buildStatusDocument, and then
 * either read back through a strict parser or compared as text. Field order, number format and
 * messages are therefore part of what is checked, not just the values. The clock is a plain
 * argument, so the time rules are tested without waiting.
 */
#include "link/JsonText.h"
#include "link/StatusDocument.h"
#include "measurement/Recommendation.h"
#include "support/StrictJson.h"

#include <gtest/gtest.h>

namespace velmora::link
{
namespace
{
const juce::String kId = "0123456789abcdef0123456789abcdef";

// integer demands a number written without a fraction, so a field such as durationSeconds, written
// as 20.0, has to be listed as number.
enum class Kind { integer, number, string, boolean, objectOrNull };

// The order of the entries counts: the test compares this table with the document position by
// position. A field added to the document needs its entry at the same place.
const std::vector<std::pair<const char*, Kind>> kStatusFields = {
    { "v", Kind::integer }, { "product", Kind::string }, { "version", Kind::string }, { "type", Kind::string },
    { "instanceId", Kind::string }, { "port", Kind::integer }, { "sessionId", Kind::string },
    { "songId", Kind::string }, { "revision", Kind::string }, { "state", Kind::string }, { "code", Kind::string },
    { "message", Kind::string }, { "durationSeconds", Kind::number }, { "elapsedSeconds", Kind::number },
    { "liveVoicedSeconds", Kind::number }, { "referenceVoicedSeconds", Kind::number },
    { "pairedSeconds", Kind::number }, { "audioSeconds", Kind::number }, { "liveDb", Kind::number },
    { "voiced", Kind::boolean }, { "monitorVersion", Kind::integer }, { "referenceConnected", Kind::boolean },
    { "referencePlaying", Kind::boolean }, { "referenceDb", Kind::number }, { "displaySongId", Kind::string },
    { "displayRevision", Kind::string }, { "plotGeneration", Kind::integer }, { "currentPercent", Kind::number },
    { "result", Kind::objectOrNull },
};

bool hasType(const test::Json& v, Kind type)
{
    switch (type)
    {
        case Kind::integer: return v.is_number_integer();
        case Kind::number: return v.is_number();
        case Kind::string: return v.is_string();
        case Kind::boolean: return v.is_boolean();
        case Kind::objectOrNull: return v.is_null() || v.is_object();
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return false;
}

// The document as a player receives it: written to text and read again by a strict parser.
test::Json onTheWire(const juce::var& document)
{
    const auto parsed = test::parseStrictly(link::toJsonText(document).toStdString());
    // EXPECT does not stop the test, so a text that fails to parse carries on as a null document,
    // which the caller's size check then rejects.
    EXPECT_TRUE(parsed.has_value()) << link::toJsonText(document);
    return parsed.value_or(test::Json());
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
        // A real recommendation computed from a single difference of -4 dB, because the test also
        // counts the members of the result object.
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

// With the default time of 6000 ms and the start at 1000 ms, the session has been running for 5 s.
juce::var build(const MeasurementSession& s, double nowMs = 6000.0, int port = 39841)
{
    plugin::ReferenceDisplay display;
    return link::buildStatusDocument({ kId, port, s, -20.5f, true, display, 3, nowMs });
}

class StatusInEveryState : public ::testing::TestWithParam<const char*> {};

TEST_P(StatusInEveryState, HasItsTwentyNineFieldsInOrderWithTheirTypes)
{
    const auto doc = onTheWire(build(sessionIn(GetParam())));
    // Must stop the test on a mismatch, since the loop below indexes kStatusFields by the
    // document's position.
    ASSERT_EQ(doc.size(), kStatusFields.size());
    std::size_t i = 0;
    for (const auto& [key, value] : doc.items())
    {
        EXPECT_EQ(key, kStatusFields[i].first);
        EXPECT_TRUE(hasType(value, kStatusFields[i].second)) << key;
        ++i;
    }
    // Outside "complete" the result must be null, whose size is 0, even though sessionIn has put
    // an object into the session.
    const bool complete = juce::String(GetParam()) == link::state::complete;
    EXPECT_EQ(doc["result"].is_object(), complete);
    EXPECT_EQ(doc["result"].size(), complete ? 10u : 0u);
}

INSTANTIATE_TEST_SUITE_P(StatusDocument, StatusInEveryState,
    ::testing::Values("idle", "measuring", "complete", "error", "cancelled"));

TEST(StatusDocument, ElapsedSecondsFollowsTheState)
{
    // The start is at 1000 ms: 500 gives 0 and not -0.5, 6000 gives 5, and 60,000 would give 59
    // but stops at the 20 s duration. A completed session reports the full duration, a failed one
    // 0.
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
    // A default session and display, so this also fixes the defaults: 20 s duration, 100 percent
    // and -120 dB. Comparing text catches what a parser hides, such as 0 in place of 0.0 or a
    // changed spacing.
    MeasurementSession fresh;
    const plugin::ReferenceDisplay display;
    const auto text = link::toJsonText(link::buildStatusDocument({ kId, 39840, fresh, -120.0f, false, display, 0, 1.0 }));
    const auto expected = juce::String::fromUTF8(
        R"({"v": 1, "product": "Velmora", "version": ")" VELMORA_VERSION R"(", "type": "status", "instanceId": "0123456789abcdef0123456789abcdef", )"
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
    // Built a second time instead of passing status: copies of a juce::var share the object they
    // hold, so a change made by asHello could otherwise reach status as well.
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
    // The limit is inclusive: 1500 - 1000 = 500 ms still counts as connected, 501 ms does not.
    display.referenceTimeMs = 1000.0;
    display.referencePlaying = true;
    const auto at = [&](double nowMs) { return link::buildStatusDocument({ kId, 0, s, 0.0f, false, display, 0, nowMs }); };
    EXPECT_TRUE(static_cast<bool>(at(1500.0)["referenceConnected"]));
    EXPECT_FALSE(static_cast<bool>(at(1501.0)["referenceConnected"]));
    EXPECT_TRUE(static_cast<bool>(at(1600.0)["referencePlaying"])); // the stored flag, unfiltered
}

} // namespace
} // namespace velmora::link
