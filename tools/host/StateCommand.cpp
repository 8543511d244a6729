#include "Commands.h"
#include "PluginSession.h"

#include <iostream>

namespace velmora::host
{
namespace
{
// "--set INDEX=TEXT": the parameter's own text form, as a host's generic editor would type it.
bool applySettings(const juce::StringArray& args, juce::AudioPluginInstance& plugin)
{
    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] != "--set")
            continue;
        const int index = args[i + 1].upToFirstOccurrenceOf("=", false, false).getIntValue();
        auto* parameter = plugin.getParameters()[index];
        if (parameter == nullptr)
        {
            tools::reportError("no parameter " + juce::String(index));
            return false;
        }
        parameter->setValueNotifyingHost(parameter->getValueForText(args[i + 1].fromFirstOccurrenceOf("=", false, false)));
    }
    return true;
}
} // namespace

int runState(const juce::StringArray& args)
{
    juce::String error;
    const auto session = loadPlugin(args[0], 48000.0, 512, error);
    if (session == nullptr)
        return tools::reportError(error);
    auto& plugin = *session->instance;

    if (const auto load = optionValue(args, "load"); load.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (! juce::File(load).loadFileAsData(state))
            return tools::reportError("cannot read " + load);
        plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }
    if (! applySettings(args, plugin))
        return 1;
    if (const auto save = optionValue(args, "save"); save.isNotEmpty())
    {
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        if (! juce::File(save).replaceWithData(state.getData(), state.getSize()))
            return tools::reportError("cannot write " + save);
    }

    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        std::cout << "parameter " << i << ": " << parameters[i]->getName(100) << " = "
                  << parameters[i]->getCurrentValueAsText() << "\n";
    return 0;
}

} // namespace velmora::host
