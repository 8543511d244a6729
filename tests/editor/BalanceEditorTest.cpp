#include "editor/BalanceEditor.h"
#include "player/StagedPlugin.h"
#include "support/Eventually.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

namespace velmora::editor
{
namespace
{
using namespace test;

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

// A window on a processor that a scripted player and singer bring into each state.
class BalanceEditorTest : public ::testing::Test
{
protected:
    player::StagedPlugin staged;
    BalanceEditor editor { staged.processor() };

    template <typename ComponentType>
    std::vector<ComponentType*> children()
    {
        std::vector<ComponentType*> found;
        for (auto* child : editor.getChildren())
            if (auto* c = dynamic_cast<ComponentType*>(child))
                found.push_back(c);
        return found;
    }

    // The editor's children in declaration order: cancel, freeze and clear; gate and path.
    // Tests click a button through its onClick, as the button does on a real click.
    juce::TextButton& button(int index) { return *children<juce::TextButton>()[static_cast<size_t>(index)]; }
    juce::Slider& slider(int index) { return *children<juce::Slider>()[static_cast<size_t>(index)]; }
    juce::Label& statusLabel() { return *children<juce::Label>().front(); }

    juce::Image window() { return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f); }

    // The chart's plot is empty when no pixel of its upper part shows a curve colour.
    bool chartShowsCurves()
    {
        const auto image = window();
        return anyPixel(image, { 62, 180, 744, 220 }, juce::Colour(0xffffb853), 30);
    }

    // The chart's plot, which a frozen chart keeps still whatever else of the window moves.
    juce::Image plot() { return window().getClippedImage({ 60, 172, 748, 300 }).createCopy(); }
};

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return a.getBounds() == b.getBounds();
}

TEST_F(BalanceEditorTest, OpensAtItsFixedSizeShowingDataAtOnce)
{
    EXPECT_EQ(editor.getWidth(), 1040);
    EXPECT_EQ(editor.getHeight(), 690);
    EXPECT_FALSE(editor.isResizable());
    EXPECT_EQ(children<juce::ComboBox>().front()->getSelectedId(), 20);
    EXPECT_EQ(button(1).getButtonText(), utf8("冻结图表"));
    EXPECT_EQ(statusLabel().getText(), utf8("宿主人声可直接监测。播放器接入持续参考流后，青蓝色曲线会显示原唱干声。"));

    const auto image = window();
    EXPECT_TRUE(pixelIs(image, 5, 300, juce::Colour(0xff1c1e25)));
    EXPECT_TRUE(pixelIs(image, 100, 200, juce::Colour(0xff16181f)));
    EXPECT_TRUE(pixelIs(image, 889, 589, juce::Colour(0xff292c32))); // cancel, disabled while idle
    EXPECT_TRUE(pixelIs(image, 803, 113, juce::Colour(0xff373a40))); // freeze, enabled
}

TEST_F(BalanceEditorTest, WhileMeasuringOnlyCancelCanChangeTheMeasurement)
{
    staged.sing(1.0, false);
    editor.refresh();
    EXPECT_EQ(statusLabel().getText(), utf8("双路电平监测中。在播放器点击「Ai识别推荐伴奏音量」，开始生成本曲建议。"));

    staged.startMeasurement(20.0);
    staged.sing(0.5, true);
    editor.refresh();
    EXPECT_TRUE(button(0).isEnabled());
    EXPECT_FALSE(slider(0).isEnabled());
    EXPECT_FALSE(slider(1).isEnabled());
    EXPECT_TRUE(button(1).isEnabled() && button(2).isEnabled());
    EXPECT_TRUE(pixelIs(window(), 889, 589, juce::Colour(0xff373a40)));

    button(0).onClick();
    EXPECT_TRUE(eventually([&] { return staged.processor().getStatusDocument()["state"] == "cancelled"; })); // the worker's next turn
    editor.refresh();
    EXPECT_EQ(statusLabel().getText(), utf8("已在插件中取消检测。"));
    EXPECT_FALSE(button(0).isEnabled());
    EXPECT_TRUE(slider(0).isEnabled());
}

TEST_F(BalanceEditorTest, AFrozenChartStaysStillAndJumpsOnceToANewSong)
{
    staged.sing(3.0, false);
    editor.refresh();
    button(1).onClick();
    EXPECT_EQ(button(1).getButtonText(), utf8("继续滚动"));
    const auto frozen = plot();
    staged.sing(2.0, false);
    editor.refresh();
    EXPECT_TRUE(samePixels(plot(), frozen)) << "the frozen chart moved";

    // The processor restarts its chart for the new song: the frozen copy follows once.
    staged.switchSong("another-song");
    staged.sing(0.2, false);
    editor.refresh();
    const auto afterSwitch = plot();
    EXPECT_FALSE(samePixels(afterSwitch, frozen)) << "the frozen chart still shows the last song";
    staged.sing(2.0, false);
    editor.refresh();
    EXPECT_EQ(button(1).getButtonText(), utf8("继续滚动"));
    EXPECT_TRUE(samePixels(plot(), afterSwitch)) << "the chart moved after the jump, frozen";
}

TEST_F(BalanceEditorTest, ClearWhileFrozenStaysEmptyUntilUnfrozen)
{
    staged.sing(3.0, false);
    editor.refresh();
    ASSERT_TRUE(chartShowsCurves());

    button(1).onClick(); // freeze
    button(2).onClick(); // clear
    staged.sing(1.0, false);
    editor.refresh();
    EXPECT_FALSE(chartShowsCurves());

    button(1).onClick(); // unfreeze: only what came after the clear
    staged.sing(1.0, false);
    editor.refresh();
    EXPECT_TRUE(chartShowsCurves());
}

} // namespace
} // namespace velmora::editor
