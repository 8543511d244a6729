// The editor's window on a real X server, where the server keeps a copy of the plot and moves
// it: the screen must show exactly what a full paint of the window draws, while both curves
// scroll, under the readout, after the copy missed updates, and when the plot's images are
// moved back in them; and while only the curves scroll, JUCE is asked to repaint none of the plot.

#include "editor/WindowRepaints.h"
#include "integration/VirtualDisplay.h"
#include "support/Eventually.h"
#include "support/Pixels.h"

#include "editor/BalanceEditor.h"
#include "player/StagedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace velmora::editor
{
namespace
{
using test::mouseAt;

constexpr int kTickMs = 5;     // ticks faster than JUCE paints, so that its repaints gather several
constexpr int kLookMs = 100;    // between looks at the screen, while JUCE paints what the ticks marked

struct Step
{
    int afterMs;
    std::function<bool()> action; // false: again after `afterMs`
};

// Runs the message loop through `steps`, each `afterMs` after the one before returned: JUCE
// paints the window between them, as it does between a host's timer ticks.
void runSteps(std::vector<Step>& steps)
{
    std::size_t next = 0;
    std::function<void()> runNext = [&] {
        if (next == steps.size())
            return juce::MessageManager::getInstance()->stopDispatchLoop();
        auto& step = steps[next];
        juce::Timer::callAfterDelay(step.afterMs, [&] {
            if (step.action())
                ++next;
            runNext();
        });
    };
    juce::MessageManager::callAsync(runNext);
    juce::MessageManager::getInstance()->runDispatchLoop();
}

TEST(DisplayPlot, TheScreenShowsWhatAFullPaintDrawsWhileTheCurvesScroll)
{
    // Kept to the end of the process: JUCE's connection to it closes only as JUCE shuts down.
    static const test::VirtualDisplay display(1100, 800);
    ASSERT_TRUE(display.name().isNotEmpty()) << "Xvfb did not start: scripts/setup.sh installs it";
    setenv("DISPLAY", display.name().toRawUTF8(), 1); // before JUCE opens a window, which opens the display

    // A minute of singing with the player, then a measurement: both curves fill the chart.
    player::StagedPlugin staged;
    staged.sing(62.0, false);
    staged.startMeasurement(60.0);
    juce::Desktop::setMousePosition({ 1090, 790 }); // off the window: no readout but where the steps show it
    BalanceEditor editor(staged.processor());
    editor.setTopLeftPosition(0, 0);
    editor.addToDesktop(0);
    editor.setVisible(true);

    std::vector<Step> steps;
    int copiedSinceLook = 0; // by the server: without it JUCE would paint the same pixels, and prove nothing here
    int plotRepaintedSinceLook = 0; // by JUCE, where the server copies all of it
    const auto tick = [&](int count) {
        for (int i = 0; i < count; ++i)
            steps.push_back({ kTickMs, [&] {
                                 staged.sing(0.1, true);
                                 editor.refresh();
                                 copiedSinceLook += editor.pixelsCopiedLast();
                                 for (const auto& area : editor.areasRepaintedLast())
                                     plotRepaintedSinceLook += test::areaOf(area.getIntersection(test::kEditorPlot));
                                 return true;
                             } });
    };
    const auto once = [&](std::function<void()> action) {
        steps.push_back({ kTickMs, [action] {
                             action();
                             return true;
                         } });
    };
    // Nothing changes while it waits: the singer's clock stands still between ticks.
    const auto expectOnScreen = [&](const char* when, bool serverCopiesAllOfThePlot) {
        steps.push_back({ kLookMs, [&, when, serverCopiesAllOfThePlot, looks = 0]() mutable {
                             auto same = test::samePixels(display.picture(editor.getScreenBounds()), editor.paintedAfresh());
                             if (! same && ++looks < test::kPatienceMs / kLookMs)
                                 return false;
                             EXPECT_TRUE(same) << when;
                             EXPECT_GT(copiedSinceLook, 0) << when << ": the display server copied none of the plot";
                             if (serverCopiesAllOfThePlot)
                             {
                                 EXPECT_EQ(plotRepaintedSinceLook, 0) << when << ": JUCE repainted some of the plot, time grid included";
                             }
                             copiedSinceLook = 0;
                             plotRepaintedSinceLook = 0;
                             return true;
                         } });
    };
    tick(150); // 15 s of chart: the plot's place in its images is moved back on the way
    expectOnScreen("while the curves scroll", true);
    once([&] { editor.mouseMove(mouseAt(editor, 400.0f, 300.0f)); });
    tick(100);
    expectOnScreen("with the readout over the scrolling plot", false);
    once([&] {
        editor.mouseExit(mouseAt(editor, 900.0f, 300.0f));
        editor.setVisible(false); // as a host hides the plug-in's window: the copy misses updates
    });
    tick(25);
    once([&] { editor.setVisible(true); });
    tick(100);
    expectOnScreen("shown again after ticks while hidden", false);
    runSteps(steps);
}

} // namespace
} // namespace velmora::editor
