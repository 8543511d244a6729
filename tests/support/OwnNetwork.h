#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

// The link binds fixed ports of 127.0.0.1 and players discover whoever answers there, so another
// Velmora on the machine (a DAW, a second run, a host left by a killed test) would change what a
// test sees. A test process therefore takes a network of its own where it may (as root, as CI
// runs): a new network namespace with nothing but its own loopback, shared only with the child
// processes it starts. VELMORA_OWN_NETWORK=1 says that a process, and so its children, already
// have one (tests/support/in-own-network.sh makes one for the scripts ctest runs).
namespace velmora::test
{

inline bool hasOwnNetwork()
{
    const char* own = std::getenv("VELMORA_OWN_NETWORK");
    return own != nullptr && std::strcmp(own, "1") == 0;
}

// Enters a network of its own, unless the process has one already or may not make one. Call it
// before any thread starts: a namespace belongs to the thread that made it, and to the threads
// and processes it starts afterwards.
inline void enterOwnNetwork()
{
#ifdef __linux__
    if (hasOwnNetwork() || geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
        return;
    // A new namespace's loopback starts down.
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback {};
    std::strcpy(loopback.ifr_name, "lo");
    const bool up = socket >= 0 && ioctl(socket, SIOCGIFFLAGS, &loopback) == 0
                 && ((loopback.ifr_flags |= IFF_UP), ioctl(socket, SIOCSIFFLAGS, &loopback) == 0);
    if (socket >= 0)
        close(socket);
    if (up)
        setenv("VELMORA_OWN_NETWORK", "1", 1);
#endif
}

} // namespace velmora::test

// For the tests whose answer another Velmora on the machine would change (counting the instances
// that answer, taking every port of the link): without a network of their own they skip, saying
// why. CI runs as root, where they never skip.
#define SKIP_WITHOUT_OWN_NETWORK()                                                                              \
    if (! velmora::test::hasOwnNetwork())                                                                       \
    GTEST_SKIP() << "needs a network of its own (run as root): another Velmora on this machine would change the answer"
