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

} // namespace velmora::host
