// velmora_render: draws the plug-in's window in a given state into a PNG file, without a
// display, with the processor fed as a host and a player would feed it.

#include "player/StagedPlugin.h"
#include "editor/BalanceEditor.h"
#include "editor/EditorFonts.h"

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
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc != 3 || (kScenes.count(argv[1]) == 0 && juce::String(argv[1]) != "all"))
    {
        std::cerr << "usage: velmora_render idle|monitoring|measuring|complete|error OUT.png\n"
                     "       velmora_render all OUT_DIR\n";
        return 2;
    }

    std::cout << "typeface: " << velmora::editor::editorFont(13.0f).getTypefaceName() << "\n";
    const juce::String scene(argv[1]);
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    if (scene != "all")
        return renderScene(scene, target) ? 0 : 1;

    target.createDirectory();
    for (const auto& [name, stage] : kScenes)
        if (! renderScene(name, target.getChildFile(name + ".png")))
            return 1;
    return 0;
}
