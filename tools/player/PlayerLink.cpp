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
// bound. Address re-use is off, as on the plug-in's socket (JUCE turns it on), or Linux would
// offer a held port again: each bind takes a port not given before, so this ends within 17
// binds, on a port outside the link's or with none when the system has no other port left.
std::unique_ptr<juce::DatagramSocket> bindOutsideTheLinkPorts(const juce::String& localAddress)
{
    constexpr int kLinkPorts = link::kLastPort - link::kFirstPort + 1;
    std::vector<std::unique_ptr<juce::DatagramSocket>> heldLinkPorts;
    for (int attempt = 0; attempt <= kLinkPorts; ++attempt)
    {
        auto socket = std::make_unique<juce::DatagramSocket>(false);
        socket->setEnablePortReuse(false);
        if (! socket->bindToPort(0, localAddress))
            return nullptr;
        const int port = socket->getBoundPort();
        if (port < link::kFirstPort || port > link::kLastPort)
            return socket;
        heldLinkPorts.push_back(std::move(socket));
    }
    return nullptr;
}
} // namespace

PlayerLink::PlayerLink(const juce::String& localAddress) : socket(bindOutsideTheLinkPorts(localAddress)) {}

juce::String PlayerLink::describeUnbound(const juce::String& localAddress)
{
    return "the player could bind no UDP port on " + localAddress + " outside the link's " + juce::String(link::kFirstPort) + "-"
         + juce::String(link::kLastPort) + " (are the system's ephemeral ports used up?)";
}

void PlayerLink::sendBytes(const std::string& bytes, int toPort)
{
    if (socket != nullptr)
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
    if (socket == nullptr || socket->waitUntilReady(true, timeoutMs) != 1)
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
