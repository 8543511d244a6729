/*
 * Loads a plug-in under an optional process-wide locale, restores a state file, applies settings,
 * saves the resulting state and prints the parameters. The order carries meaning: settings
 * override the restored state, and the saved file holds the outcome of both. No audio is
 * processed.
 */
#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <clocale>
#include <iostream>
#include <locale>

namespace velmora::host
{
namespace
{
// The C and C++ locale of the whole process, as a host set to another language has it.
void useLocale(const std::string& name)
{
    // Throws for a name the system does not know, before any global locale has changed;
    // isKnownLocale tests a name without touching the global one.
    std::locale::global(std::locale(name));
    std::setlocale(LC_ALL, name.c_str());
}
} // namespace

bool isKnownLocale(const std::string& name)
{
    try
    {
        // Constructing the locale is the test; comparing names also refuses a name that the
        // library reports back differently.
        return std::locale(name).name() == name;
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
}

int runState(const StateOptions& options)
{
    // Set before loading, so that the plug-in already starts up and formats its texts in this
    // locale.
    if (! options.locale.empty())
        useLocale(options.locale);

    juce::String error;
    const auto session = loadPlugin(options.bundle, 48000.0, 512, error);
    if (session == nullptr)
        return tools::reportError(error);
    auto& plugin = *session->instance;

    if (! options.load.empty())
    {
        juce::MemoryBlock state;
        if (! juce::File::getCurrentWorkingDirectory().getChildFile(options.load).loadFileAsData(state))
            return tools::reportError("cannot read " + options.load);
        plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }
    if (! applySettings(options.settings, plugin, error))
        return tools::reportUsageError(error);
    if (! options.save.empty())
    {
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        if (! juce::File::getCurrentWorkingDirectory().getChildFile(options.save).replaceWithData(state.getData(), state.getSize()))
            return tools::reportError("cannot write " + options.save);
    }

    // Read back from the plug-in after loading and setting, so the list shows the values it really
    // took.
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        std::cout << "parameter " << i << ": " << parameters[i]->getName(100) << " = "
                  << parameters[i]->getCurrentValueAsText() << "\n";
    return 0;
}

} // namespace velmora::host
