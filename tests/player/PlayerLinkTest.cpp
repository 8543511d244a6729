#include "player/PlayerLink.h"

#include "link/LinkProtocol.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::player
{
namespace
{
constexpr int kNoNamespace = 77;

// In a network namespace of its own whose ephemeral ports are the link's 16 and one more, so
// that the system is all but sure to offer a link port. Runs in a child process: the exit
// status is 0 when every player stayed off the link's ports.
int playersInACrowdedPortRange()
{
    if (unshare(CLONE_NEWNET) != 0)
        return kNoNamespace;
    std::ofstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range << link::kFirstPort << ' ' << link::kLastPort + 1 << std::flush;
    if (! range)
        return kNoNamespace;
    for (int i = 0; i < 20; ++i)
    {
        const PlayerLink player;
        if (player.port() != link::kLastPort + 1)
            return 1;
    }
    return 0;
}

TEST(PlayerLink, NeverTakesAPortOfTheLink)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(playersInACrowdedPortRange());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "making a network namespace needs root (unshare CLONE_NEWNET)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a player was bound to one of the link's ports";
}

} // namespace
} // namespace velmora::player
