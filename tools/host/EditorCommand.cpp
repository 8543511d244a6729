#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <iostream>

namespace velmora::host
{

// Opens the plug-in's editor in a window of its own, as a host does, keeps it on screen while
// the message loop runs, and reports its size.
int runEditor(const std::string& bundle, double seconds)
{
    juce::String error;
    const auto session = loadPlugin(bundle, 48000.0, 512, error);
    if (session == nullptr)
        return tools::reportError(error);

    auto& plugin = *session->instance;
    plugin.prepareToPlay(48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return tools::reportError("the plug-in has no editor");

    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible(true);
    juce::Timer::callAfterDelay(juce::roundToInt(seconds * 1000.0), [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();

    std::cout << "editor: " << editor->getWidth() << "x" << editor->getHeight() << "\n"
              << "showing: " << (editor->isShowing() ? "yes" : "no") << "\n";
    editor.reset();
    plugin.releaseResources();
    return 0;
}

} // namespace velmora::host
