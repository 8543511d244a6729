#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::player
{

// The player's end of the link: one UDP socket on a loopback address; every request and its
// answer go through it, so the plug-in sees one client port. One thread at a time.
class PlayerLink
{
public:
    explicit PlayerLink(const juce::String& localAddress = "127.0.0.1");

    // Whether a port outside the link's was bound. Without one nothing is sent or received:
    // a socket that sent unbound would be given any port, maybe one of the link's.
    bool isBound() const { return socket != nullptr; }
    // Why a link on `localAddress` is not bound, for the user.
    static juce::String describeUnbound(const juce::String& localAddress = "127.0.0.1");
    // The local port replies come to, never one of the link's; -1 when none could be bound.
    int port() const { return isBound() ? socket->getBoundPort() : -1; }

    // Any bytes, as a faulty or foreign sender would send them.
    void sendBytes(const std::string& bytes, int toPort);
    // A message of the player: one-line JSON, UTF-8.
    void send(const juce::var& message, int toPort);

    // The next datagram, or nothing within the time-out.
    std::optional<std::string> receiveBytes(int timeoutMs = 1000);
    // The next datagram parsed as JSON, strictly; void when none came or it was not JSON.
    juce::var receive(int timeoutMs = 1000);
    // Sends, then waits for the answer.
    juce::var ask(const juce::var& message, int toPort, int timeoutMs = 1000);

    // Called with every message sent with send() (`sent` true) and every datagram received.
    using Observer = std::function<void(bool sent, const std::string& text)>;
    void observe(Observer observerToUse) { observer = std::move(observerToUse); }

private:
    void notify(bool sent, const std::string& text) const;

    std::unique_ptr<juce::DatagramSocket> socket; // null when no port could be bound
    Observer observer;
};

} // namespace velmora::player
