// The Windows build: the module's file as Windows' loader and Explorer read it (through the
// MinGW binutils), and the module at work under Wine, in the Windows host and render tools.

#include "player/PlayerMessages.h"
#include "support/HostTool.h"
#include "support/OwnNetwork.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace velmora
{
namespace
{
const juce::File kModule = juce::File(VELMORA_BUNDLE_PATH).getChildFile("Contents/x86_64-win/Velmora.vst3");

// The DLLs that come with every Windows x64 installation.
const juce::StringArray kSystemDlls { "ADVAPI32.dll", "comdlg32.dll", "dxgi.dll",   "GDI32.dll",   "IMM32.dll",
                                      "KERNEL32.dll", "msvcrt.dll",   "ole32.dll",  "OLEAUT32.dll", "SHELL32.dll",
                                      "SHLWAPI.dll",  "USER32.dll",   "VERSION.dll", "WININET.dll", "WINMM.dll",
                                      "WS2_32.dll",   "WSOCK32.dll" };

juce::StringArray trimmedLines(const test::ToolRun& run)
{
    auto lines = run.lines();
    lines.trim();
    return lines;
}

TEST(WindowsModule, IsAPe32PlusDllWithTheVst3EntryPointsAndOnlySystemImports)
{
    ASSERT_TRUE(kModule.existsAsFile()) << kModule.getFullPathName();
    const auto run = test::runTool(VELMORA_MINGW_OBJDUMP, { "-p", kModule.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = trimmedLines(run);

    EXPECT_TRUE(run.output.contains("file format pei-x86-64"));
    EXPECT_TRUE(lines.contains("Magic\t\t\t020b\t(PE32+)")) << run.output;

    juce::StringArray exported, imported;
    for (const auto& line : lines)
    {
        if (line.startsWith("["))
            exported.add(line.fromFirstOccurrenceOf("] ", false, false).trim());
        if (line.startsWith("DLL Name: "))
            imported.add(line.fromFirstOccurrenceOf(": ", false, false));
    }
    for (const char* entry : { "GetPluginFactory", "InitDll", "ExitDll" })
        EXPECT_TRUE(exported.contains(entry)) << entry << "\n" << exported.joinIntoString(", ");
    EXPECT_FALSE(imported.isEmpty());
    for (const auto& dll : imported)
        EXPECT_TRUE(kSystemDlls.contains(dll, true)) << dll << " is not a Windows system DLL";
}

TEST(WindowsModule, CarriesItsVersionResource)
{
    const auto run = test::runTool(VELMORA_MINGW_WINDRES, { "-J", "coff", "-O", "rc", "-i", kModule.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = trimmedLines(run);
    for (const char* expected : { "FILEVERSION 0, 1, 0, 0", "PRODUCTVERSION 0, 1, 0, 0",
                                  "VALUE \"CompanyName\", \"Tarsel Audio\"", "VALUE \"FileDescription\", \"Velmora\"",
                                  "VALUE \"FileVersion\", \"0.1.0\"", "VALUE \"ProductName\", \"Velmora\"",
                                  "VALUE \"ProductVersion\", \"0.1.0\"" })
        EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << run.output;
}

TEST(WindowsModuleUnderWine, OpensItsEditorInAHostWindow)
{
    const auto run = test::runHost({ "editor", test::bundlePath(), "--seconds", "2" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.lines().contains("editor: 1040x690")) << run.output;
    EXPECT_TRUE(run.lines().contains("showing: yes")) << run.output;
}

// Wine has no "Microsoft YaHei UI": the window must fall back to a typeface with Chinese glyphs.
TEST(WindowsModuleUnderWine, DrawsItsWindowInATypefaceWithChineseGlyphs)
{
    const auto png = juce::File::createTempFile(".png");
    const auto run = test::runTool({ VELMORA_HOST_LAUNCHER, VELMORA_RENDER_PATH, "complete", test::hostPath(png) });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto typeface = run.output.fromFirstOccurrenceOf("typeface: ", false, false).upToFirstOccurrenceOf("\n", false, false).trim();
    EXPECT_TRUE(juce::StringArray({ "Microsoft YaHei UI", "Microsoft YaHei", "SimSun", "WenQuanYi Micro Hei" }).contains(typeface))
        << run.output;

    const auto image = juce::ImageFileFormat::loadFrom(png);
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 1040, 690));
    png.deleteFile();
}

// JSON nested thousands of levels deep must not exhaust the link thread's stack (1 MiB by default
// for a Windows thread): the plug-in goes on answering.
TEST(WindowsModuleUnderWine, KeepsAnsweringAfterDeeplyNestedDatagrams)
{
    SKIP_WITHOUT_OWN_NETWORK();
    test::RunningTool host;
    ASSERT_TRUE(host.start(test::hostCommand({ "stream", test::bundlePath(), "--tone", "200:-20:30", "--realtime" })));
    ASSERT_TRUE(test::playingFrom(host).isNotEmpty()) << host.finish().output;
    const auto instance = test::waitForInstance();
    ASSERT_TRUE(instance.has_value()) << "the plug-in never answered";

    const auto deepest = std::string(4095, '[') + std::string(4095, ']') + " ";
    ASSERT_EQ(deepest.size(), 8191u);
    player::PlayerLink link;
    for (int i = 0; i < 20; ++i)
        link.sendBytes(deepest, instance->port);

    // Datagrams are handled in order: an answer to this one comes after all of those.
    EXPECT_EQ(link.ask(player::discoverMessage(), instance->port, test::kPatienceMs)["instanceId"].toString(), instance->instanceId);
    EXPECT_TRUE(host.isRunning());
}

} // namespace
} // namespace velmora
