#include "plugin/LevelFrameQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmora::plugin
{
namespace
{
LevelFrame frameAt(double timeMs) { return { timeMs, -20.0, 0.1, true }; }

TEST(LevelFrameQueue, HoldsTwoHundredFiftyFiveFramesThenCountsOverruns)
{
    LevelFrameQueue queue;
    for (int i = 0; i < 256; ++i)
        queue.push(frameAt(i));
    EXPECT_EQ(queue.getOverrunCount(), 1);

    LevelFrame frame;
    for (int i = 0; i < 255; ++i)
    {
        ASSERT_TRUE(queue.pop(frame));
        EXPECT_EQ(frame.timeMs, i); // oldest first; the 256th was dropped
    }
    EXPECT_FALSE(queue.pop(frame));

    queue.push(frameAt(1000));
    ASSERT_TRUE(queue.pop(frame));
    EXPECT_EQ(frame.timeMs, 1000);
    EXPECT_EQ(queue.getOverrunCount(), 1); // never reset
}

// The consumer reads until the producer has finished and the queue is empty, so that a frame
// lost without being counted fails the test instead of keeping it waiting.
TEST(LevelFrameQueue, EveryFrameIsReceivedInOrderOrCountedAsOverrun)
{
    LevelFrameQueue queue;
    constexpr int kFrames = 100000;
    std::atomic<bool> produced { false };
    std::thread producer([&] {
        for (int i = 0; i < kFrames; ++i)
            queue.push(frameAt(i));
        produced = true;
    });

    std::vector<double> received;
    LevelFrame frame;
    for (bool finished = false; ! finished;)
    {
        finished = produced; // read before the pop: every push happened before an empty pop then
        while (queue.pop(frame))
            received.push_back(frame.timeMs);
    }
    producer.join();

    EXPECT_EQ(received.size() + static_cast<size_t>(queue.getOverrunCount()), static_cast<size_t>(kFrames));
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
}

} // namespace
} // namespace velmora::plugin
