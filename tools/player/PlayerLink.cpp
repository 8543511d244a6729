#include "PlayerLink.h"

#include "link/JsonText.h"
#include "link/LinkProtocol.h"

namespace velmora::player
{
namespace
{
constexpr int kLargestDatagram = 65536;
} // namespace

PlayerLink::PlayerLink(const juce::String& localAddress)
{
    socket.bindToPort(0, localAddress);
}

void PlayerLink::sendBytes(const std::string& bytes, int toPort)
{
    socket.write(link::kLoopbackAddress, toPort, bytes.data(), static_cast<int>(bytes.size()));
}

void PlayerLink::send(const juce::var& message, int toPort)
{
    sendBytes(link::toJsonText(message).toStdString(), toPort);
}

std::optional<std::string> PlayerLink::receiveBytes(int timeoutMs)
{
    if (socket.waitUntilReady(true, timeoutMs) != 1)
        return std::nullopt;
    std::string buffer(kLargestDatagram, '\0');
    juce::String sender;
    int senderPort = 0;
    const int n = socket.read(buffer.data(), kLargestDatagram, false, sender, senderPort);
    if (n <= 0)
        return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

juce::var PlayerLink::receive(int timeoutMs)
{
    const auto bytes = receiveBytes(timeoutMs);
    return bytes ? juce::JSON::parse(juce::String::fromUTF8(bytes->data(), static_cast<int>(bytes->size()))) : juce::var();
}

juce::var PlayerLink::ask(const juce::var& message, int toPort, int timeoutMs)
{
    send(message, toPort);
    return receive(timeoutMs);
}

} // namespace velmora::player
