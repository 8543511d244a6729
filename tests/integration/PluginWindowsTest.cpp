// Two Velmora windows open in one host process, as a singer's project with two inserts: when one
// instance is removed, the other's window must go on painting. The host tool opens the windows
// on a virtual display of the test's own while audio runs through both; the test reads the
// screen.

#include "integration/VirtualDisplay.h"
#include "support/HostTool.h"

#include <gtest/gtest.h>

namespace
{
using velmora::test::RunningTool;
using velmora::test::VirtualDisplay;

constexpr int kStepMs = 4000;          // between loading, closing the first and ending
constexpr int kSettleMs = 800;         // for a window to map and draw
constexpr int kIntervalMs = 1500;      // over which its pixels are compared

// "window INDEX at X,Y WxH": the window's place on the screen.
juce::Rectangle<int> windowArea(const juce::String& line)
{
    const auto place = juce::StringArray::fromTokens(line.fromFirstOccurrenceOf(" at ", false, false), " ,x", {});
    return place.size() == 4 ? juce::Rectangle<int>(place[0].getIntValue(), place[1].getIntValue(), place[2].getIntValue(), place[3].getIntValue())
                             : juce::Rectangle<int>();
}

TEST(PluginWindows, RemovingOneInstanceLeavesTheOtherWindowPainting)
{
    const VirtualDisplay display(1100, 1400);
    ASSERT_TRUE(display.name().isNotEmpty()) << "Xvfb did not start: scripts/setup.sh installs it";

    RunningTool host;
    auto command = velmora::test::hostCommand({ "instances", velmora::test::bundlePath(), "--count", "2", "--windows",
                                                "--close-order", "0", "--step-ms", juce::String(kStepMs) });
    command.insert(0, "DISPLAY=" + display.name());
    command.insert(0, "/usr/bin/env");
    ASSERT_TRUE(host.start(command));

    const auto first = host.nextLine(), second = host.nextLine();
    ASSERT_TRUE(first.startsWith("window 0 at ")) << first;
    ASSERT_TRUE(second.startsWith("window 1 at ")) << second;
    const auto otherWindow = windowArea(second);
    ASSERT_FALSE(otherWindow.isEmpty()) << second;
    ASSERT_EQ(host.nextLine(), "loaded 2 instances");

    juce::Thread::sleep(kSettleMs);
    const int before = display.pixelsChangedOver(otherWindow, kIntervalMs);
    EXPECT_GT(before, 0) << "the window does not paint even before the other instance is removed";

    ASSERT_EQ(host.nextLine(), "closed 0");
    juce::Thread::sleep(kSettleMs);
    const int after = display.pixelsChangedOver(otherWindow, kIntervalMs);
    std::cout << "pixels of the remaining window changed per " << kIntervalMs << " ms: " << before << " before, " << after
              << " after the other instance was removed\n";
    EXPECT_GT(after, 0) << "the remaining window stopped painting when the other instance was removed";

    const auto ended = host.finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    EXPECT_EQ(ended.output.trim(), "passthrough: bit-exact in every instance");
}

} // namespace
