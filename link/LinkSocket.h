#pragma once

#include "link/LinkReplies.h"

namespace velmora::link
{

// The link's UDP socket. The link worker binds, reads and writes it; the processor's destructor
// closes it while the worker may still be running. Every call holds socketLock, so the socket is
// never closed in the middle of a bind, a read or a write (whose file descriptor could otherwise
// be reused by then). Nothing here blocks: the lock is held for one non-blocking call.
class LinkSocket final : public ReplyChannel
{
public:
    // Link worker. Address re-use off, so that a port another program holds counts as taken.
    bool bind(int port, const char* address);

    // What readWaiting found.
    enum class Read
    {
        datagram,       // `bytesRead` bytes (0 for an empty datagram) from the sender named
        nothingWaiting,
        failed,         // the socket reported an error, or is closed
    };

    // Link worker. The next waiting datagram into `buffer` (at most `maxBytes`). Never blocks.
    Read readWaiting(char* buffer, int maxBytes, int& bytesRead, juce::String& senderAddress, int& senderPort);

    // Link worker. One datagram to 127.0.0.1:port; a failed write is ignored.
    void write(const char* utf8, int numBytes, int port) override;

    // Any thread (the processor's destructor): closes the socket.
    void shutdown();

private:
    juce::CriticalSection socketLock;
    juce::DatagramSocket socket { false }; // broadcasting off
};

} // namespace velmora::link
