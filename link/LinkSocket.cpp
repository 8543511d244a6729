#include "link/LinkSocket.h"

namespace velmora::link
{

bool LinkSocket::bind(int port, const char* address)
{
    const juce::ScopedLock lock(socketLock);
    socket.setEnablePortReuse(false);
    return socket.bindToPort(port, address);
}

int LinkSocket::readWaiting(char* buffer, int maxBytes, juce::String& senderAddress, int& senderPort)
{
    const juce::ScopedLock lock(socketLock);
    if (socket.waitUntilReady(true, 0) != 1)
        return -1;
    return socket.read(buffer, maxBytes, false, senderAddress, senderPort);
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
