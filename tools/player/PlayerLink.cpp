#include "PlayerLink.h"

#include "link/JsonText.h"
#include "link/LinkProtocol.h"
#include "link/LinkTransport.h"

#include <vector>

namespace velmora::player
{
namespace
{
constexpr int kLargestDatagram = 65536;

// With VELMORA_LINK_CAPTURE naming a folder, what the player sends with send() and every
// datagram it receives are appended there, one JSON text a line, in two files of this process:
// for checking them against docs/schema.
class LinkCapture
{
public:
    static LinkCapture& instance()
    {
        static LinkCapture capture;
        return capture;
    }

    void add(bool sent, const std::string& text) { append(sent ? sentFile : receivedFile, text); }

private:
    LinkCapture()
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("VELMORA_LINK_CAPTURE", {});
        if (folder.isEmpty())
            return;
        const auto process = juce::Uuid().toString();
        juce::File(folder).createDirectory();
        sentFile = juce::File(folder).getChildFile(process + "-sent.jsonl");
        receivedFile = juce::File(folder).getChildFile(process + "-received.jsonl");
    }

    void append(const juce::File& file, const std::string& text)
    {
        if (file == juce::File())
            return;
        const juce::ScopedLock lock(writing);
        file.appendText(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())) + "\n", false, false, "\n");
    }

    juce::File sentFile, receivedFile;
    juce::CriticalSection writing;
};

// The link's ports lie inside the system's range for ephemeral ports. A player socket put on
// one of them would keep an instance from binding it and hear its own "discover", so a port
// of the link is held (making the system pick another) and given back once a port outside is
// bound. The range has 16 ports, so this ends within 17 binds.
std::unique_ptr<juce::DatagramSocket> bindOutsideTheLinkPorts(const juce::String& localAddress)
{
    std::vector<std::unique_ptr<juce::DatagramSocket>> heldLinkPorts;
    for (;;)
    {
        auto socket = std::make_unique<juce::DatagramSocket>(false);
        if (! socket->bindToPort(0, localAddress))
            return socket;
        const int port = socket->getBoundPort();
        if (port < link::kFirstPort || port > link::kLastPort)
            return socket;
        heldLinkPorts.push_back(std::move(socket));
    }
}
} // namespace

PlayerLink::PlayerLink(const juce::String& localAddress) : socket(bindOutsideTheLinkPorts(localAddress)) {}

void PlayerLink::sendBytes(const std::string& bytes, int toPort)
{
    socket->write(link::kLoopbackAddress, toPort, bytes.data(), static_cast<int>(bytes.size()));
}

void PlayerLink::send(const juce::var& message, int toPort)
{
    const auto text = link::toJsonText(message).toStdString();
    notify(true, text);
    sendBytes(text, toPort);
}

std::optional<std::string> PlayerLink::receiveBytes(int timeoutMs)
{
    if (socket->waitUntilReady(true, timeoutMs) != 1)
        return std::nullopt;
    std::string buffer(kLargestDatagram, '\0');
    juce::String sender;
    int senderPort = 0;
    const int n = socket->read(buffer.data(), kLargestDatagram, false, sender, senderPort);
    if (n <= 0)
        return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    notify(false, buffer);
    return buffer;
}

juce::var PlayerLink::receive(int timeoutMs)
{
    const auto bytes = receiveBytes(timeoutMs);
    return bytes ? link::parseDatagram(bytes->data(), static_cast<int>(bytes->size())) : juce::var();
}

void PlayerLink::notify(bool sent, const std::string& text) const
{
    LinkCapture::instance().add(sent, text);
    if (observer)
        observer(sent, text);
}

juce::var PlayerLink::ask(const juce::var& message, int toPort, int timeoutMs)
{
    send(message, toPort);
    return receive(timeoutMs);
}

} // namespace velmora::player
