#pragma once

#include "link/JsonText.h"
#include "link/LinkRequestHandler.h"
#include "support/LinkMessages.h"
#include "support/RecordingReplyChannel.h"

#include "plugin/Clock.h"

#include <gtest/gtest.h>

namespace velmora::test
{

// A request handler on its own, with a hand-moved clock and recorded replies.
class LinkFixture : public ::testing::Test
{
protected:
    plugin::ManualClock clock;
    plugin::SharedState shared;
    std::atomic<float> gateDb { -45.0f };
    std::atomic<float> pathOffsetDb { 0.0f };
    RecordingReplyChannel channel;
    link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gateDb, pathOffsetDb }, channel } };

    void send(const juce::var& message, int port = kPlayerPort) { handler.handleLinkMessage(message, port, clock.nowMs()); }

    // The only reply to the messages sent since the last look; fails when there is not exactly one.
    RecordingReplyChannel::Reply reply()
    {
        auto replies = channel.take();
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? RecordingReplyChannel::Reply { 0, "{}" } : replies.front();
    }

    bool noReply() { return channel.take().empty(); }

    juce::String statusText() const { return link::toJsonText(handler.buildStatusDocument()); }
    juce::String publishedText() const { return link::toJsonText(shared.status.get()); }
    juce::String state() const { return handler.session().state; }
    juce::String code() const { return handler.session().code; }

    void startMeasuring(const juce::var& start = startMessage())
    {
        send(start);
        ASSERT_EQ(reply().json()["state"].toString(), "measuring");
    }
};

} // namespace velmora::test
