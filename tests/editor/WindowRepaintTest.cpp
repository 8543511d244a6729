// The window repaints only what changed. What it marks for repainting, painted over what it
// showed before, must give the window exactly as a full paint draws it; and a timer tick must
// mark no more than the parts that moved, so that a change bringing back whole-window repaints
// fails here without timing anything.

#include "WindowRepaints.h"
#include "support/Pixels.h"

#include "editor/BalanceEditor.h"
#include "player/StagedPlugin.h"

#include <gtest/gtest.h>

namespace velmora::editor
{
namespace
{
using test::areaOf;

// Where the window may repaint while both curves scroll.
const juce::Rectangle<int> kPlot = test::kEditorPlot;
const juce::Rectangle<int> kLevelPanel { 831, 151, 209, 355 };
const juce::Rectangle<int> kResultCard { 360, 530, 680, 120 }; // heading, status text, progress bar

class WindowRepaintTest : public ::testing::Test
{
protected:
    player::StagedPlugin staged;
    BalanceEditor editor { staged.processor() };
    test::WindowRepaints window { editor };

    template <typename ComponentType>
    ComponentType& child(int index)
    {
        std::vector<ComponentType*> found;
        for (auto* c : editor.getChildren())
            if (auto* typed = dynamic_cast<ComponentType*>(c))
                found.push_back(typed);
        return *found.at(static_cast<size_t>(index));
    }

    void expectShowsAFullPaint(const char* step)
    {
        const auto& shown = window.paintPending();
        EXPECT_TRUE(test::samePixels(shown, editor.paintedAfresh())) << step;
    }

    // One tick after the singer sang for 100 ms more: what it marked.
    juce::RectangleList<int> tickAfterSinging(bool measuring)
    {
        window.paintPending();
        staged.sing(0.1, measuring);
        editor.refresh();
        return window.pending();
    }
};

TEST_F(WindowRepaintTest, RepaintedPartsShowTheWindowAsAFullPaintDrawsIt)
{
    staged.sing(3.0, false);
    editor.refresh();
    expectShowsAFullPaint("both curves");
    for (int i = 0; i < 3; ++i)
    {
        staged.sing(0.1, false);
        editor.refresh();
        expectShowsAFullPaint("scrolling");
    }

    for (const float x : { 60.0f, 300.0f, 301.0f, 700.0f, 807.5f })
    {
        editor.mouseMove(test::mouseAt(editor, x, 300.0f));
        expectShowsAFullPaint("hover");
    }
    editor.mouseExit(test::mouseAt(editor, 900.0f, 300.0f));
    expectShowsAFullPaint("hover ended");

    child<juce::TextButton>(1).onClick(); // freeze
    expectShowsAFullPaint("frozen");
    staged.sing(1.0, false);
    editor.refresh();
    expectShowsAFullPaint("frozen while singing");
    child<juce::TextButton>(2).onClick(); // clear
    expectShowsAFullPaint("cleared");
    child<juce::TextButton>(1).onClick(); // resume
    staged.sing(1.0, false);
    editor.refresh();
    expectShowsAFullPaint("resumed after clearing");

    child<juce::ComboBox>(0).setSelectedId(10, juce::sendNotificationSync);
    expectShowsAFullPaint("10 s window");

    staged.startMeasurement(10.0);
    staged.sing(0.5, true);
    editor.refresh();
    expectShowsAFullPaint("measuring");
    staged.sing(10.5, true);
    editor.refresh();
    expectShowsAFullPaint("complete");

    staged.pause(1.0);
    editor.refresh();
    expectShowsAFullPaint("player paused");
    staged.switchSong("another-song");
    staged.sing(0.5, false);
    editor.refresh();
    expectShowsAFullPaint("another song");
}

TEST_F(WindowRepaintTest, WhileBothCurvesScrollATickRepaintsOnlyThePlotTheMetersAndTheResult)
{
    staged.sing(2.0, false);
    staged.startMeasurement(20.0);
    staged.sing(2.0, true);
    editor.refresh();

    juce::RectangleList<int> moving;
    for (const auto& part : { kPlot, kLevelPanel, kResultCard })
        moving.add(part);
    for (int tick = 0; tick < 5; ++tick)
    {
        const auto marked = tickAfterSinging(true);
        EXPECT_TRUE(marked.intersects(kPlot));
        for (const auto& area : marked)
            EXPECT_TRUE(moving.containsRectangle(area)) << area.toString() << " repainted on tick " << tick;
        EXPECT_LE(areaOf(marked), areaOf(moving));
        // The meters' wells, their values and the difference, not the panel around them.
        juce::RectangleList<int> inPanel(marked);
        inPanel.clipTo(kLevelPanel);
        EXPECT_LE(areaOf(inPanel), areaOf(kLevelPanel) / 3) << "of the level panel repainted on tick " << tick;
    }

    child<juce::TextButton>(1).onClick(); // frozen: the plot stands still
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(tickAfterSinging(true).intersects(kPlot)) << "tick " << tick;
}

TEST_F(WindowRepaintTest, AMouseMoveRepaintsTheReadoutAlone)
{
    staged.sing(3.0, false);
    editor.refresh();
    editor.mouseMove(test::mouseAt(editor, 700.0f, 300.0f));
    window.paintPending();

    editor.mouseMove(test::mouseAt(editor, 701.0f, 300.0f));
    EXPECT_LE(areaOf(window.pending()), 2 * 300 + 2 * 232 * 72); // two cursor lines, two boxes
    window.paintPending();
    editor.mouseMove(test::mouseAt(editor, 701.0f, 320.0f));
    EXPECT_TRUE(window.pending().isEmpty()); // the same readout
}

// A window left open without audio or a player: the history keeps growing by a silent point
// every 100 ms, the chart's right edge moves, and nothing on screen changes.
TEST(IdleWindowRepaint, ATickWithNothingNewRepaintsNothing)
{
    plugin::ManualClock clock;
    plugin::BalanceProcessor processor { clock };
    BalanceEditor editor { processor };
    test::WindowRepaints window { editor };
    for (size_t point = 1; point <= 5; ++point)
    {
        clock.advance(100.0);
        for (int waitedMs = 0; processor.getChartSnapshot().points.size() < point; waitedMs += 2)
        {
            ASSERT_LT(waitedMs, 5000) << "no chart point from the worker";
            juce::Thread::sleep(2); // the worker's next turn appends one
        }
        editor.refresh();
        editor.refresh();
    }
    EXPECT_TRUE(window.pending().isEmpty()) << areaOf(window.pending()) << " px repainted";
}

} // namespace
} // namespace velmora::editor
