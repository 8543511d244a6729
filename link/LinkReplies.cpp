/*
 * Turns a document into JSON text and hands its UTF-8 bytes to the reply channel; an error reply
 * takes the same path.
 */
#include "link/LinkReplies.h"

#include "link/JsonText.h"
#include "link/StatusDocument.h"

namespace velmora::link
{

void LinkReplies::sendToClient(const juce::var& document, int port)
{
    const auto text = toJsonText(document);
    channel.write(text.toRawUTF8(), static_cast<int>(text.getNumBytesAsUTF8()), port);
}

void LinkReplies::sendError(const CodedMessage& error, int port)
{
    sendToClient(buildErrorReply(instanceId, error), port);
}

} // namespace velmora::link
