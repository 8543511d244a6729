#include "player/PlayerLink.h"

#include "link/LinkProtocol.h"
#include "player/StagedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include <dlfcn.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::player
{
namespace
{
// Every bind() of this test program, counted on its way to the C library's.
std::atomic<int> bindCalls { 0 };
} // namespace
} // namespace velmora::player

extern "C" int bind(int fd, const sockaddr* address, socklen_t length) noexcept
{
    using Bind = int (*)(int, const sockaddr*, socklen_t);
    static const auto next = reinterpret_cast<Bind>(dlsym(RTLD_NEXT, "bind"));
    ++velmora::player::bindCalls;
    return next(fd, address, length);
}

namespace velmora::player
{
namespace
{
constexpr int kNoNamespace = 77;
constexpr int kMostBinds = link::kLastPort - link::kFirstPort + 2; // each link port once, then one more

// In a network namespace of its own whose ephemeral ports are `lastEphemeralPort` and below,
// down to the link's first, so that the system is all but sure to offer a link port: twenty
// players, each counted. Runs in a child process: the exit status is 0 when every player ended
// within kMostBinds binds, on the port after the link's when the range has one, else unbound.
int playersInACrowdedPortRange(int lastEphemeralPort)
{
    if (unshare(CLONE_NEWNET) != 0)
        return kNoNamespace;
    std::ofstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range << link::kFirstPort << ' ' << lastEphemeralPort << std::flush;
    if (! range)
        return kNoNamespace;
    const bool oneFreePort = lastEphemeralPort > link::kLastPort;
    for (int i = 0; i < 20; ++i)
    {
        bindCalls = 0;
        const PlayerLink player;
        if (bindCalls > kMostBinds)
            return 1;
        if (oneFreePort ? player.port() != lastEphemeralPort : player.isBound())
            return 2;
    }
    return 0;
}

TEST(PlayerLink, NeverTakesAPortOfTheLinkAndEndsWithin17Binds)
{
    struct Case { const char* range; int lastEphemeralPort; };
    for (const auto& c : { Case { "the link's ports and one more", link::kLastPort + 1 }, Case { "the link's ports alone", link::kLastPort } })
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(playersInACrowdedPortRange(c.lastEphemeralPort));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.range;
        if (WEXITSTATUS(status) == kNoNamespace)
            GTEST_SKIP() << "making a network namespace needs root (unshare CLONE_NEWNET)";
        EXPECT_NE(WEXITSTATUS(status), 1) << c.range << ": a player bound more than " << kMostBinds << " times";
        EXPECT_NE(WEXITSTATUS(status), 2) << c.range << (c.lastEphemeralPort > link::kLastPort ? ": a player was not on the free port"
                                                                                                 : ": a player counted itself bound");
    }
}

// Every kind of message a player sends and every kind of answer, with a real processor over
// loopback. LinkDocuments.AWholeExchangeMatchesTheSchemas runs it alone and checks what went
// each way against docs/schema.
TEST(PlayerLink, ExchangesEveryKindOfMessageWithThePlugIn)
{
    StagedPlugin staged;
    auto& link = staged.playerLink();
    const int port = staged.pluginPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(link.ask(discoverMessage(), port)["type"], "hello");
    staged.sing(1.0, false); // "monitor"
    EXPECT_EQ(staged.startMeasurement(10.0)["state"], "measuring");
    staged.sing(1.0, true); // "reference" too
    EXPECT_EQ(link.ask(pollMessage(staged.player()), port)["state"], "measuring");
    auto stranger = staged.player();
    stranger.sessionId = "another-measurement";
    EXPECT_EQ(link.ask(pollMessage(stranger), port)["code"], "session_mismatch");
    EXPECT_EQ(link.ask(cancelMessage(staged.player()), port)["state"], "cancelled");
}

} // namespace
} // namespace velmora::player
