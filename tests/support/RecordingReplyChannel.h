#pragma once

#include "link/LinkReplies.h"

#include <string>
#include <vector>

namespace velmora::test
{

// Keeps every reply instead of sending it.
class RecordingReplyChannel final : public link::ReplyChannel
{
public:
    struct Reply
    {
        int port;
        std::string text;
        juce::var json() const { return juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size()))); }
    };

    void write(const char* utf8, int numBytes, int port) override { replies.push_back({ port, std::string(utf8, static_cast<size_t>(numBytes)) }); }

    // The replies since the last call.
    std::vector<Reply> take() { return std::exchange(replies, {}); }

private:
    std::vector<Reply> replies;
};

} // namespace velmora::test
