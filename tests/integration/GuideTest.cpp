// The singer's guide (docs/guide) against the plug-in: it explains every message the plug-in can
// show, and its pictures are what the current build draws.

#include "editor/BalanceEditor.h"
#include "editor/EditorTexts.h"
#include "link/LinkProtocol.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
const juce::File kGuide = juce::File(VELMORA_SOURCE_DIR).getChildFile("docs/guide");

TEST(Guide, ExplainsEveryMessageInChinese)
{
    const auto guide = kGuide.getChildFile("zh.md").loadFileAsString();
    ASSERT_TRUE(guide.isNotEmpty());
    juce::StringArray messages;
    for (const auto* message : link::texts::every)
        messages.add(message->messageText());
    for (const char* piece : { link::completion::recommended.message, link::completion::recommendedTail, link::completion::reduceVocal.message,
                               link::completion::reduceVocalTail, link::completion::spreadHead, link::completion::spreadTail })
        messages.add(juce::String::fromUTF8(piece).trim());
    for (const char* text : editor::texts::every)
        messages.add(juce::String::fromUTF8(text).trim());
    for (const auto& message : messages)
        EXPECT_TRUE(guide.contains(message)) << message;
}

// Whether two pictures of the window are the same outside the chart's plot, whose curves depend
// on when the link thread's turns fall.
bool sameOutsideThePlot(const juce::Image& a, const juce::Image& b)
{
    const juce::Rectangle<int> plot { 60, 172, 749, 301 };
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! plot.contains(x, y) && a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(Guide, PicturesComeFromTheCurrentBuild)
{
    const auto drawn = juce::File::createTempFile("velmora-guide");
    const auto run = test::runTool(VELMORA_RENDER_PATH, { "all", drawn.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* scene : { "idle", "monitoring", "measuring", "complete", "error" })
    {
        const auto name = juce::String(scene) + ".png";
        const auto committed = juce::ImageFileFormat::loadFrom(kGuide.getChildFile("images").getChildFile(name));
        const auto current = juce::ImageFileFormat::loadFrom(drawn.getChildFile(name));
        ASSERT_TRUE(committed.isValid()) << name;
        EXPECT_TRUE(sameOutsideThePlot(committed, current)) << name << " is stale: run scripts/guide-pictures.sh";
    }
    drawn.deleteRecursively();
}

} // namespace
} // namespace velmora
