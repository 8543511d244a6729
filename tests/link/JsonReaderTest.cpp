/*
 * Pins down which texts link::readJson accepts, which values it makes of them and which it
 * refuses. Most tests call the reader directly through the small helpers below, where a refusal
 * shows as an empty optional or an undefined value. The fixtures at the end send text through
 * parseDatagram to the link's handler instead and judge by its replies, so they also show what a
 * refusal means for a player.
 */
#include "link/JsonReader.h"
#include "link/LinkTransport.h"
#include "support/CommaLocale.h"
#include "support/LinkFixture.h"

#include <gtest/gtest.h>

namespace velmora::link
{
namespace
{
using namespace test;

std::optional<juce::var> read(const std::string& text, int maxNesting = link::kMaxJsonNesting)
{
    return link::readJson(text.data(), static_cast<int>(text.size()), maxNesting);
}

// Refused text becomes undefined, which differs from the void value that a JSON null is read as.
juce::var parsed(const std::string& text)
{
    return read(text).value_or(juce::var::undefined());
}

// The depth counts the brackets only: nested(2) is "[[1]]".
std::string nested(int depth, const std::string& inner = "1")
{
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Checks acceptance alone; the values come in the tests after it. Among the less obvious forms are
// a bare number as the whole text, an integer too long for 64 bits, a raw 0x7f in a string (JSON
// bars only characters below 0x20) and a repeated name.
TEST(JsonReader, ReadsEveryFormOfJson)
{
    for (const std::string text : {
             R"({"v": 1, "type": "discover"})", " \t\r\n{}\n", "[]", R"({"seq": [true, false, null, {}]})", "0", "-0",
             "-0.5e-7", "1E+300", "123456789012345678901234567890", R"("\"\\\/\b\f\n\r\t\u00e9\ud83c\udfb5")",
             "\"é歌😀\x7f\"", R"({"seq": 1, "seq": 2})" })
        EXPECT_TRUE(read(text).has_value()) << text;
}

TEST(JsonReader, ReadsTheValuesWritten)
{
    EXPECT_EQ(static_cast<double>(parsed("1E+300")), 1e300);
    EXPECT_EQ(static_cast<double>(parsed("-0.5e-7")), -0.5e-7);
    EXPECT_EQ(static_cast<double>(parsed("[2.5e-3]")[0]), 0.0025);
    EXPECT_EQ(parsed(R"("\"\\\/\b\f\n\r\t\u00e9\u6b4c\ud83c\udfb5")").toString(), juce::String::fromUTF8("\"\\/\b\f\n\r\té歌🎵"));
    // The expected text is split in two because \x takes every hex digit that follows: "\x01b"
    // would be the single character 0x1b.
    EXPECT_EQ(parsed(R"({"songId": "a\u0001b"})")["songId"].toString(), juce::String::fromUTF8("a\x01" "b"));

    // Negative zero keeps its sign where a double holds it; an integer has none.
    for (const char* negativeZero : { "-0.0", "-0e5", "-1e-400" })
    {
        // The sign bit is checked because -0.0 == 0.0 holds. -1e-400 is too small for a double and
        // becomes zero, but keeps its sign.
        const auto value = parsed(negativeZero);
        EXPECT_TRUE(value.isDouble() && std::signbit(static_cast<double>(value))) << negativeZero;
    }
    EXPECT_FALSE(std::signbit(static_cast<double>(parsed("1e-400"))));
    EXPECT_TRUE(parsed("-0").isInt());
}

TEST(JsonReader, KeepsOnlyTheMembersTheLinkKnows)
{
    // Names never sent before are read, checked and left out, so they never enter JUCE's pool of
    // identifiers; a name differing from a key only in case is another name.
    const auto value = parsed(R"({"x1": {"seq": 1}, "songId": "s", "SongId": "t", "rmsDb": [{"y": 2, "ageMs": 3}], "rmsDbs": 4})");
    ASSERT_TRUE(value.isObject());
    // Two of five members remain. x1 goes together with the seq inside it, although seq is a known
    // name, and rmsDbs goes because beginning like a known name is not enough.
    const auto& members = value.getDynamicObject()->getProperties();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members.getName(0).toString(), "songId");
    EXPECT_EQ(members.getName(1).toString(), "rmsDb");
    // The same choice is made in objects inside arrays: y is dropped and ageMs stays.
    const auto& inner = value["rmsDb"][0].getDynamicObject()->getProperties();
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner.getName(0).toString(), "ageMs");

    // What is left out must still be JSON.
    EXPECT_FALSE(read(R"({"x1": [1,], "songId": "s"})").has_value());
}

// A datagram's object may have as many members as its 8191 bytes hold: a member the link does
// not know costs no more than reading it, and a repeated one takes the last value.
TEST(JsonReader, ReadsObjectsOfAsManyMembersAsADatagramHolds)
{
    // Builds an object with type and v, followed by members numbered from 0. They are called m0,
    // m1 and so on, or all bear the given name.
    const auto object = [](int members, const std::string& name) {
        std::string text = R"({"type": "discover", "v": 1)";
        for (int i = 0; i < members; ++i)
            text += ", \"" + (name.empty() ? "m" + std::to_string(i) : name) + "\": " + std::to_string(i);
        return text + "}";
    };
    for (const int members : { 64, 65, 500 })
    {
        const auto others = object(members, "");
        // The largest case still fits: 500 members take 6280 bytes, and the rest of the object 28.
        ASSERT_LT(others.size(), 8192u);
        const auto read = parseDatagram(others.data(), static_cast<int>(others.size()));
        ASSERT_TRUE(read.isObject()) << members;
        EXPECT_EQ(read.getDynamicObject()->getProperties().size(), 2) << members; // only the link's own names
        EXPECT_EQ(read["type"], "discover") << members;

        const auto repeated = parsed(object(members, "seq"));
        // Values count from 0, so the last of 500 is 499.
        EXPECT_EQ(static_cast<int>(repeated["seq"]), members - 1) << members;
    }
}

// The texts cover signs, quotes, commas, comments, number forms, escapes and trailing text. A raw
// tab or line break in a string, half of a surrogate pair and a byte order mark are refused too,
// and so is empty text, which is not read as null.
TEST(JsonReader, RefusesWhatOnlyALenientParserReads)
{
    for (const std::string text : {
             R"({"rmsDb": -A})", R"({"rmsDb": - 5})", R"({"type": 'discover'})", R"({'type': "discover"})",
             R"({"a": 1,})", "[1, 2,]", R"({"a": 1} // note)", R"(/* note */ {})", R"({"a": 1} x)", "{} {}",
             "01", ".5", "1.", "+1", "1e", "-", "0x10", "NaN", "Infinity", "tru", "nul", R"({a: 1})", "",
             "\"tab\there\"", "\"line\nbreak\"", "\"\x01\"", R"("\a")", R"("\x41")", R"("\u12")", R"("\ud83c")",
             R"("\udfb5")", R"("\ud83c\u0041")", "\"unterminated", "{\"a\" 1}", "[1 2]", "\xef\xbb\xbf{}" })
        EXPECT_FALSE(read(text).has_value()) << text;
}

// These include an overlong form of U+0000 (c0 80), an encoded surrogate (ed a0 80), a value above
// U+10FFFF (f4 90 80 80), a character cut short (e6 ad) and a lone continuation byte (80). In the
// last text the stray byte stands outside any string.
TEST(JsonReader, RefusesBrokenUtf8)
{
    for (const std::string text : { "\"\xe9\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"",
                                    "\"\xe6\xad\"", "\"\x80\"", "\"\xff\"", "[0, \xe9" "0.3480999999999990000000003, 1]" })
        EXPECT_FALSE(read(text).has_value()) << text;
}

TEST(JsonReader, RefusesWhatTheLinksValuesCannotHold)
{
    // The largest double is about 1.8e308. The size of the value decides and not the look of its
    // digits: 0.001e312 is 1e309 and is refused.
    for (const auto& tooLarge : { std::string("1e400"), std::string("-1e400"), "1" + std::string(400, '0'), std::string("0.001e312") })
        EXPECT_FALSE(read(tooLarge).has_value()) << tooLarge;
    // JUCE's identifiers cannot be empty, so an empty name is refused even though JSON allows it.
    EXPECT_FALSE(read(R"({"": 1})").has_value());
    // A JUCE string ends at its first null character, so this one would come back as "a".
    EXPECT_FALSE(read(R"({"songId": "a\u0000b"})").has_value());
}

TEST(JsonReader, NestsNoDeeperThanItsLimit)
{
    EXPECT_TRUE(read(nested(32)).has_value());
    EXPECT_FALSE(read(nested(33)).has_value());
    // Objects and arrays count alike: one object and two arrays make three levels, which a limit
    // of 3 allows and a limit of 2 does not.
    EXPECT_TRUE(read(R"({"a": [[1]]})", 3).has_value());
    EXPECT_FALSE(read(R"({"a": [[1]]})", 2).has_value());
    // Brackets inside strings, escaped quotes included, do not nest.
    EXPECT_TRUE(read("{\"s\": \"" + std::string(100, '[') + "\\\"[[\"}", 1).has_value());
    EXPECT_FALSE(read(std::string(100'000, '[')).has_value());
}

TEST(JsonReader, GivesTheValuesJuceWouldGive)
{
    const auto value = parsed(R"({"songId": 1, "seq": [2147483647, -2147483647, 2147483648, -2147483648, -0, 0.5, null], "songId": "x", "active": true,
                                  "active": 1, "rmsDb": [0.04000000000000001], "rmsDb": [0.04000000000000002]})");
    ASSERT_TRUE(value.isObject());
    auto& properties = value.getDynamicObject()->getProperties();
    // Seven members are written under four different names.
    ASSERT_EQ(properties.size(), 4);
    EXPECT_EQ(properties.getName(0).toString(), "songId"); // a repeated name keeps its first place
    EXPECT_EQ(properties.getValueAt(0), juce::var("x")); // and takes its last value
    const auto& a = *value["seq"].getArray();
    EXPECT_TRUE(a[0].isInt() && a[1].isInt() && a[4].isInt());
    // 2147483648 is one more than a 32-bit int holds. -2147483648 would just fit, but is expected
    // as a 64-bit value too.
    EXPECT_TRUE(a[2].isInt64() && a[3].isInt64());
    EXPECT_EQ(static_cast<juce::int64>(a[3]), -2147483648LL);
    EXPECT_TRUE(a[5].isDouble());
    EXPECT_TRUE(a[6].isVoid());
    EXPECT_TRUE(value["active"].isInt());
    EXPECT_EQ(static_cast<double>(value["rmsDb"][0]), 0.04000000000000002);
}

TEST(JsonReader, ReadsNumbersAsTheNearestDouble)
{
    // JUCE's own parser reads the first as 0.0025 and wraps the integers that overflow 64 bits.
    const std::pair<const char*, double> numbers[] = {
        { "0.0025000000000000005", 0.0025000000000000005 }, { "0.010000000000000002", 0.010000000000000002 },
        { "-23.456789012345678", -23.456789012345678 }, { "1e-9", 1e-9 }, { "2e-9", 2e-9 }, { "1e-6", 1e-6 },
        { "250.5", 250.5 }, { "18446744073709551596", 18446744073709551596.0 },
        { "-66666666666666666666666", -6.6666666666666666e22 }, { "7777777777777777777.5", 7777777777777777777.5 },
        { "1234567890123456789012.5e-3", 1234567890123456789012.5e-3 }, { "1e-400", 0.0 },
        { "10000000000000000000000e-400", 0.0 }, { "2e-12345678901", 0.0 }, { "1e-320", 1e-320 },
    };
    // Compared exactly, against the compiler's own reading of the same digits. Numbers too small
    // for a double become 0, even with an exponent beyond 32 bits as in 2e-12345678901, while
    // 1e-320 is still held as a subnormal.
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(static_cast<double>(parsed(text)), expected) << text;
    // This is 2^53 - 1, which a double could hold as well; it must stay an integer.
    EXPECT_TRUE(parsed("9007199254740991").isInt64());
}

TEST(JsonReader, ReadsEscapedSurrogatePairsAsOneCharacter)
{
    // An escaped pair, then an escaped backslash followed by text that only looks like an escape.
    const auto value = parsed(R"({"songId": "\ud83c\udfb5 \\ud83c", "revision": "\u00e9\"\\\/"})");
    EXPECT_EQ(value["songId"].toString(), juce::String::fromUTF8("🎵 \\ud83c"));
    EXPECT_EQ(value["songId"].toString().length(), 8);
    EXPECT_EQ(value["revision"].toString(), juce::String::fromUTF8("é\"\\/"));
}

class JsonReaderUnderACommaLocale : public CommaLocale {};

// A conversion that follows the locale would stop at the point and give -23, and would lose the
// exponent of the second number.
TEST_F(JsonReaderUnderACommaLocale, ReadsNumbersAsWritten)
{
    EXPECT_EQ(static_cast<double>(parsed("-23.456789012345678")), -23.456789012345678);
    EXPECT_EQ(static_cast<double>(parsed("1234567890123456789012.5e-3")), 1234567890123456789012.5e-3);
}

// What JUCE's parser alone would have let through, as the handler now sees it.
class LenientText : public LinkFixture
{
protected:
    // Takes the path of a received datagram, so the handler gets whatever parseDatagram makes of
    // the text.
    void sendText(const std::string& text) { send(link::parseDatagram(text.data(), static_cast<int>(text.size()))); }
};

TEST_F(LenientText, IsDroppedAsNoJsonObject)
{
    sendText(R"({"v": 1, "type": 'discover'})");
    sendText(R"({"v": 1, "type": "discover",})");
    sendText(R"({"v": 1, "type": "discover"} and more)");
    sendText(R"({"v": - 1, "type": "discover"})");
    EXPECT_TRUE(noReply());
    // The same message in correct JSON does get an answer, so the silence before it was due to the
    // form of the four texts.
    sendText(R"({"v": 1, "type": "discover"})");
    EXPECT_FALSE(noReply());
}

TEST_F(LenientText, NeverPassesForALevel)
{
    // The search must succeed, or the text sent below would not carry the altered level.
    auto monitor = link::toJsonText(monitorMessage(1, "player", -20.0)).toStdString();
    const auto level = monitor.find("-20.0");
    ASSERT_NE(level, std::string::npos);
    sendText(monitor.replace(level, 5, "-A")); // JUCE alone reads -17
    send(discoverMessage());
    // Neither -17 nor -20 may show up here. -120 is what the link reports when no level has been
    // taken over, so the message was dropped as a whole.
    EXPECT_EQ(reply().json()["referenceDb"], juce::var(-120.0));
}

} // namespace
} // namespace velmora::link
