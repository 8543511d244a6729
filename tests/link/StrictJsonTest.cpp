/*
 * Tests the strict JSON check first on its own and then in front of the request handler.
 * isStrictJson judges a text by grammar, UTF-8 and nesting depth. The LenientText tests send raw
 * text through parseDatagram, so they show that a refused text reaches the handler as nothing it
 * answers or takes a level from.
 */
#include "link/LinkTransport.h"
#include "link/StrictJson.h"
#include "support/LinkFixture.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
using namespace test;

bool isStrict(const std::string& text, int maxNesting = 32)
{
    return link::isStrictJson(text.data(), static_cast<int>(text.size()), maxNesting);
}

TEST(StrictJson, AcceptsEveryFormOfJson)
{
    // Grammar alone decides: a number too large for a double, a repeated key, an escaped zero
    // character and a bare value at the top level all pass.
    for (const std::string text : {
             R"({"v": 1, "type": "discover"})", " \t\r\n{}\n", "[]", R"({"a": [true, false, null, {}]})", "0", "-0",
             "-0.5e-7", "1E+400", "123456789012345678901234567890", R"("\"\\\/\b\f\n\r\t\u00e9\ud83c\udfb5")",
             "\"é歌😀\x7f\"", R"({"": 1, "a": 1, "a": 2})", R"("\u0000")" })
        EXPECT_TRUE(isStrict(text)) << text;
}

TEST(StrictJson, RefusesWhatOnlyALenientParserReads)
{
    // Covers loose values and quotes, trailing commas, comments, text after the end, malformed
    // numbers, raw control characters, bad escapes, unpaired surrogates, an empty text and a
    // leading byte order mark.
    for (const std::string text : {
             R"({"rmsDb": -A})", R"({"rmsDb": - 5})", R"({"type": 'discover'})", R"({'type': "discover"})",
             R"({"a": 1,})", "[1, 2,]", R"({"a": 1} // note)", R"(/* note */ {})", R"({"a": 1} x)", "{} {}",
             "01", ".5", "1.", "+1", "1e", "-", "0x10", "NaN", "Infinity", "tru", "nul", R"({a: 1})", "",
             "\"tab\there\"", "\"line\nbreak\"", "\"\x01\"", R"("\a")", R"("\x41")", R"("\u12")", R"("\ud83c")",
             R"("\udfb5")", R"("\ud83c\u0041")", "\"unterminated", "{\"a\" 1}", "[1 2]", "\xef\xbb\xbf{}" })
        EXPECT_FALSE(isStrict(text)) << text;
}

TEST(StrictJson, RefusesBrokenUtf8)
{
    for (const std::string text : { "\"\xe9\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"",
                                    "\"\xe6\xad\"", "\"\x80\"", "\"\xff\"" })
        EXPECT_FALSE(isStrict(text)) << text;
}

TEST(StrictJson, NestsNoDeeperThanItsLimit)
{
    // The object and the two arrays make three levels. Brackets inside a string, as two lines
    // below, do not count.
    EXPECT_TRUE(isStrict(R"({"a": [[1]]})", 3));
    EXPECT_FALSE(isStrict(R"({"a": [[1]]})", 2));
    EXPECT_TRUE(isStrict(R"([{"[[[[": "]]]"}])", 2));
    // Never closed, so it is refused in any case; the point is that the check returns despite
    // 100,000 opening brackets.
    EXPECT_FALSE(isStrict(std::string(100'000, '['), 32));
}

// What JUCE's parser alone would have let through, as the handler now sees it.
class LenientText : public LinkFixture
{
protected:
    void sendText(const std::string& text) { send(link::parseDatagram(text.data(), static_cast<int>(text.size()))); }
};

TEST_F(LenientText, IsDroppedAsNoJsonObject)
{
    sendText(R"({"v": 1, "type": 'discover'})");
    sendText(R"({"v": 1, "type": "discover",})");
    sendText(R"({"v": 1, "type": "discover"} and more)");
    sendText(R"({"v": - 1, "type": "discover"})");
    EXPECT_TRUE(noReply());
    // The same message in proper form is answered, which shows that the silence before came from
    // the syntax.
    sendText(R"({"v": 1, "type": "discover"})");
    EXPECT_FALSE(noReply());
}

TEST_F(LenientText, NeverPassesForALevel)
{
    auto monitor = link::toJsonText(monitorMessage(1, "player", -20.0)).toStdString();
    const auto level = monitor.find("-20.0");
    // replace would throw if the level were not found, so a changed number format has to stop the
    // test here.
    ASSERT_NE(level, std::string::npos);
    sendText(monitor.replace(level, 5, "-A"));  // JUCE alone reads -17
    send(discoverMessage());
    // Still the -120 of a display without a reference, so the altered monitor message left no
    // level behind.
    EXPECT_EQ(reply().json()["referenceDb"], juce::var(-120.0));
}

} // namespace
} // namespace velmora
