#pragma once

#include "link/LinkProtocol.h"

namespace velmora::link
{

// Where replies go: the link socket in the plug-in, a recorder in tests.
class ReplyChannel
{
public:
    virtual ~ReplyChannel() = default;

    // Link worker. Writes one datagram to 127.0.0.1:port; a failed write is ignored.
    virtual void write(const char* utf8, int numBytes, int port) = 0;
};

// Sends documents as one-line JSON datagrams, nothing else. Link worker only.
class LinkReplies
{
public:
    LinkReplies(ReplyChannel& channelToUse, const juce::String& instanceIdToUse)
        : channel(channelToUse), instanceId(instanceIdToUse) {}

    void sendToClient(const juce::var& document, int port);
    void sendError(const CodedMessage& error, int port);

private:
    ReplyChannel& channel;
    const juce::String& instanceId;
};

} // namespace velmora::link
