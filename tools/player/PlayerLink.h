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

    // The local port replies come to, never one of the link's; -1 when none could be bound.
    int port() const { return socket->getBoundPort(); }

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

    std::unique_ptr<juce::DatagramSocket> socket;
    Observer observer;
};

} // namespace velmora::player
