/*
 * Runs each socket operation under one lock and returns without waiting for data. After shutdown,
 * the worker's next read reports a failure.
 */
#include "link/LinkSocket.h"

namespace velmora::link
{

bool LinkSocket::bind(int port, const char* address)
{
    const juce::ScopedLock lock(socketLock);
    // Has to precede the bind, which is when the option takes effect.
    socket.setEnablePortReuse(false);
    return socket.bindToPort(port, address);
}

LinkSocket::Read LinkSocket::readWaiting(char* buffer, int maxBytes, int& bytesRead, juce::String& senderAddress, int& senderPort)
{
    // Held across both the readiness test and the read, so that shutdown cannot fall between them.
    const juce::ScopedLock lock(socketLock);
    const int ready = socket.waitUntilReady(true, 0); // 1: a datagram waits, 0: none, -1: an error
    if (ready == 0)
        return Read::nothingWaiting;
    if (ready < 0)
        return Read::failed;
    bytesRead = socket.read(buffer, maxBytes, false, senderAddress, senderPort);
    return bytesRead < 0 ? Read::failed : Read::datagram; // -1 once the socket is closed
}

void LinkSocket::write(const char* utf8, int numBytes, int port)
{
    const juce::ScopedLock lock(socketLock);
    socket.write(kLoopbackAddress, port, utf8, numBytes);
}

void LinkSocket::shutdown()
{
    const juce::ScopedLock lock(socketLock);
    socket.shutdown();
}

} // namespace velmora::link
