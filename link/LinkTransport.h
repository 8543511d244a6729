#pragma once

#include "link/LinkReplies.h"

namespace velmora::link
{

// A datagram is handled only when it came from exactly 127.0.0.1 and holds 1 to 8191 bytes
// (a read that filled the 8192-byte buffer may have been cut).
bool isAcceptableDatagram(int bytesRead, const juce::String& senderAddress);

// The parsed JSON value of a datagram's UTF-8 payload; void when it is not JSON.
juce::var parseDatagram(const char* payload, int numBytes);

// Replies through the link socket to 127.0.0.1.
class SocketReplyChannel final : public ReplyChannel
{
public:
    explicit SocketReplyChannel(juce::DatagramSocket& socketToUse) : socket(socketToUse) {}

    void write(const char* utf8, int numBytes, int port) override
    {
        socket.write(kLoopbackAddress, port, utf8, numBytes);
    }

private:
    juce::DatagramSocket& socket;
};

} // namespace velmora::link
