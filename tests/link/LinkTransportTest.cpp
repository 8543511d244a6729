#include "link/JuceJsonInput.h"
#include "link/LinkTransport.h"
#include "measurement/LinkWorker.h"
#include "support/CommaLocale.h"
#include "support/LinkMessages.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
using namespace test;

// A worker on a real loopback socket, its turns driven by the test.
class LinkTransportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(worker.bindPort(socket)); }

    int linkPort() const { return shared.live.port.load(); }

    ManualClock clock;
    SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    link::LinkSocket socket;
    link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gateDb, pathOffsetDb }, socket } };
    LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };
    player::PlayerLink player;
};

// A discover datagram padded with spaces to exactly `size` bytes.
std::string discoverOfSize(size_t size)
{
    std::string text = R"({"v": 1, "type": "discover"})";
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

TEST_F(LinkTransportTest, ChineseRepliesArriveAsExactUtf8AtTheSendersPort)
{
    player.send(with(startMessage(), "sessionId", ""), linkPort());
    juce::Thread::sleep(20);
    worker.receive(socket);

    const auto bytes = player.receiveBytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string(u8R"({"v": 1, "type": "error", "instanceId": "0123456789abcdef0123456789abcdef", )"
                                  u8R"("code": "invalid_request", "message": "缺少有效的检测、歌曲、链路或客户端标识。"})"));
}

TEST_F(LinkTransportTest, DatagramsUpTo8191BytesAreHandled)
{
    player.sendBytes(discoverOfSize(8191), linkPort());
    player.sendBytes(discoverOfSize(8192), linkPort());
    player.sendBytes(discoverOfSize(20000), linkPort());
    player.sendBytes("", linkPort());
    juce::Thread::sleep(20);
    worker.receive(socket);
    EXPECT_EQ(countReplies(player), 1);
}

TEST_F(LinkTransportTest, ThirtyTwoDatagramsAreReadPerTurn)
{
    for (int i = 0; i < 40; ++i)
        player.send(discoverMessage(), linkPort());
    juce::Thread::sleep(50);
    worker.receive(socket);
    EXPECT_EQ(countReplies(player), 32);
    worker.receive(socket);
    EXPECT_EQ(countReplies(player), 8);
}

TEST_F(LinkTransportTest, OtherSendersAndNonJsonAreDroppedSilently)
{
    player::PlayerLink stranger("127.0.0.2");
    ASSERT_GT(stranger.port(), 0);
    stranger.send(discoverMessage(), linkPort());
    player.sendBytes("not json", linkPort());
    player.sendBytes("[1, 2, 3]", linkPort());
    juce::Thread::sleep(20);
    worker.receive(socket);
    EXPECT_EQ(countReplies(stranger), 0);
    EXPECT_EQ(countReplies(player), 0);
}

std::string nested(int depth, const std::string& inner = "1")
{
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(DatagramNesting, DeeperThanThirtyTwoLevelsIsDroppedBeforeParsing)
{
    const auto parse = [](const std::string& text) { return link::parseDatagram(text.data(), static_cast<int>(text.size())); };
    EXPECT_TRUE(parse(nested(32)).isArray());
    EXPECT_TRUE(parse(nested(33)).isVoid());
    EXPECT_TRUE(parse(R"({"a": {"b": [1, 2]}})").isObject());
    // Brackets inside strings, escaped quotes included, do not nest.
    EXPECT_TRUE(parse("{\"s\": \"" + std::string(100, '[') + "\\\"[[\"}").isObject());
}

TEST(DatagramNumbers, IntegersTooLongForSixtyFourBitsAreReadAsDoubles)
{
    const auto parse = [](const std::string& text) { return link::parseDatagram(text.data(), static_cast<int>(text.size())); };
    // 2^64 - 20 would otherwise wrap to -20 and pass for a level.
    const auto wrapped = parse(R"({"rmsDb": 18446744073709551596, "seq": 9007199254740991, "s": "18446744073709551596"})");
    EXPECT_TRUE(wrapped["rmsDb"].isDouble());
    EXPECT_EQ(static_cast<double>(wrapped["rmsDb"]), 18446744073709551596.0);
    EXPECT_TRUE(wrapped["seq"].isInt64());
    EXPECT_EQ(wrapped["s"].toString(), "18446744073709551596"); // strings are left alone
    EXPECT_EQ(static_cast<double>(parse(R"([-66666666666666666666666, 1.5e3, 123456789012345678])")[0]), -6.6666666666666666e22);
    const auto rewritten = [](const std::string& text) { return link::withLongIntegersAsDoubles(text.data(), static_cast<int>(text.size())); };
    EXPECT_EQ(rewritten("[1e400, -12345678901234567890]"), "[1e400, -1.2345678901234567e+19]");
    EXPECT_EQ(static_cast<double>(parse("[66666666666666666666E2, 7777777777777777777.5]")[1]), 7777777777777777777.5);
    EXPECT_EQ(rewritten("[1" + std::string(400, '0') + "]"), "[1e999]");
    EXPECT_EQ(rewritten("[2e-12345678901, 3e123456789]"), "[0, 3e123456789]");
}

class DatagramNumbersUnderACommaLocale : public test::CommaLocale {};

TEST_F(DatagramNumbersUnderACommaLocale, AreReadAsWritten)
{
    // The fraction and exponent of a rewritten literal are read and written with points.
    const std::string text = "[1234567890123456789012.5e-3, -98765432109876543210.25, 100000000000000000000e400, -2e-1234567890]";
    EXPECT_EQ(link::withLongIntegersAsDoubles(text.data(), static_cast<int>(text.size())),
              "[1.2345678901234568e+18, -9.8765432109876543e+19, 1e999, -0]");
    const auto parsed = link::parseDatagram(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(static_cast<double>(parsed[0]), 1234567890123456789012.5e-3);
    EXPECT_EQ(static_cast<double>(parsed[1]), -98765432109876543210.25);
}

TEST(DatagramText, SurrogatePairsAreReadAsTheOneCharacterTheyStandFor)
{
    // An escaped pair, then an escaped backslash followed by text that only looks like an escape.
    const std::string payload = R"({"songId": "\ud83c\udfb5 \\ud83c", "kept": "\u00e9\"\\"})";
    const auto parsed = link::parseDatagram(payload.data(), static_cast<int>(payload.size()));
    EXPECT_EQ(parsed["songId"].toString(), juce::String::fromUTF8("🎵 \\ud83c"));
    EXPECT_EQ(parsed["songId"].toString().length(), 8);
    EXPECT_EQ(parsed["kept"].toString(), juce::String::fromUTF8("é\"\\"));
}

// The deepest datagram the transport lets through, handled on a thread with the 1 MiB stack
// that Windows gives a thread by default.
class SmallStackHandler final : public juce::Thread
{
public:
    explicit SmallStackHandler(std::string payloadToHandle) : juce::Thread("small stack", 1024 * 1024), payload(std::move(payloadToHandle)) {}

    void run() override
    {
        ManualClock clock;
        SharedState shared;
        std::atomic<float> gate { -45.0f }, path { 0.0f };
        struct : link::ReplyChannel { void write(const char*, int, int) override {} } replies;
        link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gate, path }, replies } };
        handler.handleLinkMessage(link::parseDatagram(payload.data(), static_cast<int>(payload.size())), kPlayerPort, clock.nowMs());
        finished = true;
    }

    std::string payload;
    std::atomic<bool> finished { false };
};

TEST(DatagramNesting, TheDeepestDatagramsAreSafeOnAOneMegabyteStack)
{
    for (const auto& payload : { nested(4095, ""), nested(4000, R"({"v": 1})"), std::string(2047, '[') + std::string(2047, '{') })
    {
        ASSERT_LE(payload.size(), 8191u);
        SmallStackHandler handler(payload);
        ASSERT_TRUE(handler.startThread());
        handler.waitForThreadToExit(-1);
        EXPECT_TRUE(handler.finished);
    }
}

} // namespace
} // namespace velmora
