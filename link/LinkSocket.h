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

    // Link worker. The next waiting datagram into `buffer` (at most `maxBytes`): its size, or
    // -1 when none is waiting (or the socket failed). Never blocks.
    int readWaiting(char* buffer, int maxBytes, juce::String& senderAddress, int& senderPort);

    // Link worker. One datagram to 127.0.0.1:port; a failed write is ignored.
    void write(const char* utf8, int numBytes, int port) override;

    // Any thread (the processor's destructor): closes the socket.
    void shutdown();

private:
    juce::CriticalSection socketLock;
    juce::DatagramSocket socket { false }; // broadcasting off
};

} // namespace velmora::link
