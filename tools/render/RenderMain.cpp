// velmora_render: draws the plug-in's window in a given state into a PNG file, without a
// display, with the processor fed as a host and a player would feed it; or the Windows
// installer's side picture and icon.

#include "InstallerArt.h"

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

const std::map<juce::String, std::function<void(StagedPlugin&)>> kScenes = {
    { "idle", [](StagedPlugin&) {} },
    { "monitoring", [](StagedPlugin& s) { s.sing(24.0, false); } },
    { "measuring", [](StagedPlugin& s) { s.sing(12.0, false); s.startMeasurement(20.0); s.sing(8.0, true); } },
    { "complete", [](StagedPlugin& s) { s.sing(6.0, false); s.startMeasurement(10.0); s.sing(10.5, true); } },
    { "error", [](StagedPlugin& s) { s.sing(6.0, false); s.startMeasurement(20.0); s.sing(3.0, true); s.stopPlayback(); } },
};

bool renderScene(const juce::String& scene, const juce::File& png)
{
    StagedPlugin staged;
    kScenes.at(scene)(staged);

    velmora::editor::BalanceEditor editor(staged.processor());
    editor.refresh();
    const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);

    png.deleteFile();
    juce::FileOutputStream out(png);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
bool writeFile(const juce::File& file, const juce::MemoryBlock& data)
{
    return file.replaceWithData(data.getData(), data.getSize());
}

// wizard.bmp and velmora.ico for the installer, into `folder`.
bool renderInstallerArt(const juce::File& folder)
{
    using namespace velmora::render;
    return folder.createDirectory().wasOk() && writeFile(folder.getChildFile("wizard.bmp"), bmpOf(drawWizardPicture()))
        && writeFile(folder.getChildFile("velmora.ico"), icoOf({ drawIcon(16), drawIcon(32), drawIcon(48), drawIcon(256) }));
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
    if (scene == "installer")
        return renderInstallerArt(target) ? 0 : 1;
    std::cout << "typeface: " << velmora::editor::editorFont(13.0f).getTypefaceName() << "\n";
    if (scene != "all")
        return renderScene(scene, target) ? 0 : 1;
    target.createDirectory();
    for (const auto& [name, stage] : kScenes)
        if (! renderScene(name, target.getChildFile(name + ".png")))
            return 1;
    return 0;
}
