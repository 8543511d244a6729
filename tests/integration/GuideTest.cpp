// The singer's guide (docs/guide), in Chinese and in English, against the plug-in: each explains
// every message the plug-in can show, its links and pictures are there, the release files it
// names are this version's, and its pictures are what the current build draws.

#include "editor/BalanceEditor.h"
#include "link/LinkProtocol.h"
#include "support/EveryMessage.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
const juce::File kGuide = juce::File(VELMORA_SOURCE_DIR).getChildFile("docs/guide");
const char* const kLanguages[] = { "zh", "en" };
const char* const kScenes[] = { "idle", "monitoring", "measuring", "complete", "error" };

juce::String guideIn(const char* language)
{
    return kGuide.getChildFile(juce::String(language) + ".md").loadFileAsString();
}

// The targets of the Markdown links and pictures, "[text](target)" and "![text](target)".
juce::StringArray linkTargets(const juce::String& markdown)
{
    juce::StringArray targets;
    for (int at = markdown.indexOf("]("); at >= 0; at = markdown.indexOf(at + 2, "]("))
        targets.add(markdown.substring(at + 2, markdown.indexOfChar(at + 2, ')')));
    return targets;
}

TEST(Guide, ExplainsEveryMessageInBothLanguages)
{
    for (const char* language : kLanguages)
    {
        const auto guide = guideIn(language);
        ASSERT_TRUE(guide.isNotEmpty()) << language;
        for (const auto& message : test::everyMessageShown())
            EXPECT_TRUE(guide.contains(message)) << language << ": " << message;
    }
}

// Links lead somewhere in the sources as they are (the README, the source archive), and both
// guides show every picture.
TEST(Guide, LinksAndPicturesAreThere)
{
    for (const char* language : kLanguages)
    {
        const auto targets = linkTargets(guideIn(language));
        for (const auto& target : targets)
            if (! target.startsWith("http"))
            {
                EXPECT_TRUE(kGuide.getChildFile(target).exists()) << language << ": " << target;
            }
        for (const char* scene : kScenes)
            EXPECT_TRUE(targets.contains("images/" + juce::String(scene) + ".png")) << language << ": " << scene;
    }
}

// "Velmora-0.2.2-windows-x64-setup.exe" and the like: the files of this release.
TEST(Guide, NamesTheReleaseFilesOfThisVersion)
{
    for (const char* language : kLanguages)
    {
        const auto guide = guideIn(language);
        int named = 0;
        for (const char* prefix : { "Velmora-", "velmora_" })
            for (int at = guide.indexOf(prefix); at >= 0; at = guide.indexOf(at + 1, prefix), ++named)
            {
                const auto version = guide.substring(at + juce::String(prefix).length()).upToFirstOccurrenceOf("_", false, false)
                                         .upToFirstOccurrenceOf("-", false, false);
                EXPECT_EQ(version, link::kVersion) << language << ": " << guide.substring(at, at + 40);
            }
        EXPECT_GE(named, 3) << language; // the setup, the zip and the Debian package
    }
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
    for (const char* scene : kScenes)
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
