#include "PluginSession.h"

namespace velmora::host
{

std::unique_ptr<PluginSession> loadPlugin(const juce::String& bundlePath, double sampleRate, int blockSize,
                                          juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath).getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }

    auto session = std::make_unique<PluginSession>();
    session->description = *found.getFirst();
    session->instance = format.createInstanceFromDescription(session->description, sampleRate, blockSize, error);
    return session->instance != nullptr ? std::move(session) : nullptr;
}

juce::String optionValue(const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const int index = args.indexOf("--" + name);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}

bool hasFlag(const juce::StringArray& args, const juce::String& name)
{
    return args.contains("--" + name);
}

} // namespace velmora::host
