// velmora_render: draws the plug-in's window in a given state into a PNG file, without a
// display, with the processor fed as a host and a player would feed it; or the Windows
// installer's side picture and icon.

#include "InstallerArt.h"

#include "common/FileWriting.h"
#include "common/ToolOptions.h"
#include "editor/BalanceEditor.h"
#include "editor/EditorFonts.h"
#include "player/StagedPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

namespace
{
using velmora::player::StagedPlugin;

// Each scene is a moment a singer sees, the singer mid-phrase unless the scene says otherwise.
// A player's "start" comes at any moment between two windows, so the measuring heading shows
// the seconds as they really read ("7.86313 / 20"), not whole ones.
constexpr double kStartAfterWindowMs = 36.875;

const std::map<juce::String, std::function<void(StagedPlugin&)>> kScenes = {
    // Right after loading: no audio, no player.
    { "idle", [](StagedPlugin&) {} },
    // The player streams the song's original vocal while the singer sings.
    { "monitoring", [](StagedPlugin& s) { s.sing(22.0, false); } },
    // 7.9 s into a 20 s measurement.
    { "measuring", [](StagedPlugin& s) { s.sing(13.0, false); s.startMeasurement(20.0, kStartAfterWindowMs); s.sing(7.8, true); } },
    // Just after a 10 s measurement ended with a result.
    { "complete", [](StagedPlugin& s) { s.sing(6.0, false); s.startMeasurement(10.0, kStartAfterWindowMs); s.sing(10.5, true); } },
    // The player paused the song 3 s into a measurement, about 1.5 s ago; the singer stopped.
    { "error", [](StagedPlugin& s) { s.sing(6.0, false); s.startMeasurement(20.0, kStartAfterWindowMs); s.sing(3.0, true); s.pause(1.5); } },
};

juce::Result cannotWrite(const juce::File& file)
{
    return juce::Result::fail("cannot write " + file.getFullPathName());
}

juce::Result renderScene(const juce::String& scene, const juce::File& png)
{
    StagedPlugin staged;
    kScenes.at(scene)(staged);
    staged.settle(); // the meters and the heading show all of the last window, however busy the machine

    velmora::editor::BalanceEditor editor(staged.processor());
    editor.refresh();
    const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);

    if (! velmora::tools::writeStreamBeside(png, [&image](juce::OutputStream& out) { return juce::PNGImageFormat().writeImageToStream(image, out); }))
        return cannotWrite(png);
    return juce::Result::ok();
}

// Every scene, as SCENE.png in `folder`.
juce::Result renderAllScenes(const juce::File& folder)
{
    folder.createDirectory();
    for (const auto& [name, stage] : kScenes)
        if (const auto result = renderScene(name, folder.getChildFile(name + ".png")); result.failed())
            return result;
    return juce::Result::ok();
}

// wizard.bmp and velmora.ico for the installer, into `folder`.
juce::Result renderInstallerArt(const juce::File& folder)
{
    using namespace velmora::render;
    folder.createDirectory();
    const std::pair<const char*, juce::MemoryBlock> files[] = {
        { "wizard.bmp", bmpOf(drawWizardPicture()) },
        { "velmora.ico", icoOf({ drawIcon(16), drawIcon(32), drawIcon(48), drawIcon(256) }) },
    };
    for (const auto& [name, data] : files)
        if (const auto file = folder.getChildFile(name); ! file.replaceWithData(data.getData(), data.getSize()))
            return cannotWrite(file);
    return juce::Result::ok();
}
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CLI::App app("Draws the plug-in's window in a given state into a PNG file, without a display.", "velmora_render");
    std::vector<std::string> scenes { "all", "installer" };
    for (const auto& [name, stage] : kScenes)
        scenes.push_back(name.toStdString());
    std::string scene, out;
    app.add_option("SCENE", scene, "the state to draw, all of them, or the installer's pictures")->required()->check(CLI::IsMember(scenes));
    app.add_option("OUT", out, "the PNG file; for all, the folder to write SCENE.png into; for installer, the folder for wizard.bmp and velmora.ico")
        ->required();
    if (const auto exit = velmora::tools::parse(app, argc, argv))
        return *exit;

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile(out);
    if (scene != "installer")
        std::cout << "typeface: " << velmora::editor::editorFont(13.0f).getTypefaceName() << "\n";
    const auto result = scene == "installer" ? renderInstallerArt(target)
                      : scene == "all"       ? renderAllScenes(target)
                                             : renderScene(scene, target);
    return result.wasOk() ? 0 : velmora::tools::reportError(result.getErrorMessage());
}
