/*
 * Drives the link worker over a real loopback socket and checks what comes back. Apart from the
 * test that calls readWaiting itself, the fixture's tests share one path: datagrams go to the
 * bound port, a short sleep lets them queue in the socket, one receive call reads a turn, and
 * replies are collected at the sender. No thread is started for the worker, so nothing is read
 * before the test asks. The nesting test leaves the socket out and feeds the parser and handler
 * directly on a thread with a small stack.
 */
#include "link/JsonText.h"
#include "link/LinkTransport.h"
#include "measurement/LinkWorker.h"
#include "support/LinkMessages.h"

#include <gtest/gtest.h>

namespace velmora::link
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

    // The order matters: handler is built from the clock, the shared state and the socket, and
    // worker from handler. Members are constructed from top to bottom and destroyed in reverse, so
    // worker goes before what it was given.
    plugin::ManualClock clock;
    plugin::SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    link::LinkSocket socket;
    link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gateDb, pathOffsetDb }, socket } };
    measurement::LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };
    player::PlayerLink player;
};

// A discover datagram padded with spaces to exactly `size` bytes.
std::string discoverOfSize(size_t size)
{
    // The bare text has 28 bytes, so size 8191 puts 8163 spaces before the closing brace and the
    // JSON stays valid. A size below 28 would wrap the unsigned subtraction.
    std::string text = R"({"v": 1, "type": "discover"})";
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

TEST_F(LinkTransportTest, ChineseRepliesArriveAsExactUtf8AtTheSendersPort)
{
    player.sendBytes(link::toJsonText(with(startMessage(), "sessionId", "")).toStdString(), linkPort()); // no message of a player
    juce::Thread::sleep(20);
    worker.receive(socket);

    const auto bytes = player.receiveBytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string(u8R"({"v": 1, "type": "error", "instanceId": "0123456789abcdef0123456789abcdef", )"
                                  u8R"("code": "invalid_request", "message": "缺少有效的检测、歌曲、链路或客户端标识。"})"));
}

TEST_F(LinkTransportTest, DatagramsUpTo8191BytesAreHandled)
{
    // The single reply expected belongs to the 8191-byte datagram; one byte more, far more, or an
    // empty datagram gets no answer.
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
    // The first turn answers 32 of the 40, and the other 8 wait in the socket for the next turn
    // instead of being lost.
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
    // The port check proves that this second loopback address was bound; without it, zero replies
    // to the stranger would prove nothing.
    player::PlayerLink stranger("127.0.0.2");
    ASSERT_GT(stranger.port(), 0);
    stranger.send(discoverMessage(), linkPort());
    player.sendBytes("not json", linkPort());
    // Valid JSON, but an array and not an object.
    player.sendBytes("[1, 2, 3]", linkPort());
    juce::Thread::sleep(20);
    worker.receive(socket);
    EXPECT_EQ(countReplies(stranger), 0);
    EXPECT_EQ(countReplies(player), 0);
}

// The worker stops reading for the turn either way; the two still differ: a socket that failed
// (closed by the destructor, say) will never deliver again.
TEST_F(LinkTransportTest, ReadingSaysWhetherNothingWaitsOrTheSocketFailed)
{
    char buffer[32] = {};
    juce::String sender;
    int senderPort = 0, bytesRead = -1;
    const auto read = [&] { return socket.readWaiting(buffer, sizeof(buffer), bytesRead, sender, senderPort); };

    EXPECT_EQ(read(), LinkSocket::Read::nothingWaiting);
    // An empty datagram must be reported as a datagram of 0 bytes, not as nothing waiting, or the
    // "{}" behind it would be left unread for that turn.
    player.sendBytes("", linkPort());
    player.sendBytes("{}", linkPort());
    juce::Thread::sleep(20);
    ASSERT_EQ(read(), LinkSocket::Read::datagram);
    EXPECT_EQ(bytesRead, 0);
    ASSERT_EQ(read(), LinkSocket::Read::datagram);
    EXPECT_EQ(bytesRead, 2);
    EXPECT_EQ(senderPort, player.port());
    EXPECT_EQ(read(), LinkSocket::Read::nothingWaiting);

    socket.shutdown();
    EXPECT_EQ(read(), LinkSocket::Read::failed);
}

std::string nested(int depth, const std::string& inner = "1")
{
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// The deepest datagram the transport lets through, handled on a thread with the 1 MiB stack
// that Windows gives a thread by default.
class SmallStackHandler final : public juce::Thread
{
public:
    explicit SmallStackHandler(std::string payloadToHandle) : juce::Thread("small stack", 1024 * 1024), payload(std::move(payloadToHandle)) {}

    void run() override
    {
        // Everything lives on this thread's own stack, and the reply channel discards its output,
        // so the run exercises parsing and handling alone.
        plugin::ManualClock clock;
        plugin::SharedState shared;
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
    // The payloads are 8190, 8008 and 4094 bytes long; the last one opens arrays and objects
    // without closing any.
    for (const auto& payload : { nested(4095, ""), nested(4000, R"({"v": 1})"), std::string(2047, '[') + std::string(2047, '{') })
    {
        ASSERT_LE(payload.size(), 8191u);
        SmallStackHandler handler(payload);
        ASSERT_TRUE(handler.startThread());
        // Waits without a time limit, because the thread uses members of handler, which is
        // destroyed at the end of each pass.
        handler.waitForThreadToExit(-1);
        EXPECT_TRUE(handler.finished);
    }
}

} // namespace
} // namespace velmora::link
