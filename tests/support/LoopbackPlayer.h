#pragma once

#include "plugin/JuceCompat.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace velmora::test
{

// The player's side of the link in tests: its own UDP socket on a loopback address.
class LoopbackPlayer
{
public:
    explicit LoopbackPlayer(const juce::String& address = "127.0.0.1") : socket(false)
    {
        socket.bindToPort(0, address);
    }

    int port() const { return socket.getBoundPort(); }

    void sendBytes(const std::string& bytes, int toPort)
    {
        socket.write("127.0.0.1", toPort, bytes.data(), static_cast<int>(bytes.size()));
    }

    void send(const juce::var& message, int toPort)
    {
        sendBytes(compat::toSingleLineJson(message).toStdString(), toPort);
    }

    // The next datagram's bytes, or nothing within the time-out.
    std::optional<std::string> receiveBytes(int timeoutMs = 1000)
    {
        if (socket.waitUntilReady(true, timeoutMs) != 1)
            return std::nullopt;
        char buffer[65536];
        juce::String sender;
        int senderPort = 0;
        const int n = socket.read(buffer, sizeof(buffer), false, sender, senderPort);
        if (n <= 0)
            return std::nullopt;
        return std::string(buffer, static_cast<size_t>(n));
    }

    juce::var receive(int timeoutMs = 1000)
    {
        const auto bytes = receiveBytes(timeoutMs);
        return bytes ? juce::JSON::parse(juce::String::fromUTF8(bytes->data(), static_cast<int>(bytes->size()))) : juce::var();
    }

    // Sends and waits for the answer.
    juce::var ask(const juce::var& message, int toPort, int timeoutMs = 1000)
    {
        send(message, toPort);
        return receive(timeoutMs);
    }

    int countReplies(int quietMs = 100)
    {
        int count = 0;
        while (receiveBytes(quietMs))
            ++count;
        return count;
    }

private:
    juce::DatagramSocket socket;
};

} // namespace velmora::test
