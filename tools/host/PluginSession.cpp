/*
 * Turns a VST3 bundle on disk into a plug-in instance and supplies the steps around it: setting
 * parameters by text, choosing a bus layout and comparing buffers. loadPlugin scans the bundle,
 * then instantiates what it found; the session it returns owns the instance, so the caller keeps
 * it for as long as the plug-in is in use. Failures come back as null or false, with a reason in
 * `error` except from preparePlugin.
 */
#include "PluginSession.h"

namespace velmora::host
{
namespace
{
// JUCE 7's VST3 hosting on Windows opens a bundle only through the module inside it.
juce::String modulePathOf(const juce::File& bundle)
{
   #if JUCE_WINDOWS
    // The module repeats the bundle's file name: Foo.vst3 leads to
    // Foo.vst3/Contents/x86_64-win/Foo.vst3. If no such file exists, the given path is used
    // unchanged.
    const auto module = bundle.getChildFile("Contents").getChildFile("x86_64-win").getChildFile(bundle.getFileName());
    if (module.existsAsFile())
        return module.getFullPathName();
   #endif
    return bundle.getFullPathName();
}
} // namespace

std::unique_ptr<PluginSession> loadPlugin(const juce::String& bundlePath, double sampleRate, int blockSize,
                                          juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, modulePathOf(juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath)));
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }

    auto session = std::make_unique<PluginSession>();
    // Copied, because `found` owns the descriptions and deletes them on return.
    session->description = *found.getFirst();
    session->instance = format.createInstanceFromDescription(session->description, sampleRate, blockSize, error);
    return session->instance != nullptr ? std::move(session) : nullptr;
}

bool applySettings(const std::vector<std::string>& settings, juce::AudioPluginInstance& plugin, juce::String& error)
{
    for (const auto& setting : settings)
    {
        const auto text = juce::String::fromUTF8(setting.c_str());
        // "3=-6 dB" gives index 3 and the text "-6 dB". Both halves split at the first "=", so the
        // text may contain further ones.
        const int index = text.upToFirstOccurrenceOf("=", false, false).getIntValue();
        // JUCE's array returns null for an index out of range, negative ones included. Settings
        // applied before a bad one stay in effect.
        auto* parameter = plugin.getParameters()[index];
        if (parameter == nullptr)
        {
            error = "--set " + text + ": the plug-in has no parameter " + juce::String(index) + " (it has "
                  + juce::String(plugin.getParameters().size()) + ")";
            return false;
        }
        parameter->setValueNotifyingHost(parameter->getValueForText(text.fromFirstOccurrenceOf("=", false, false)));
    }
    return true;
}

bool preparePlugin(juce::AudioPluginInstance& plugin, int channels, double sampleRate, int blockSize)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    if (! plugin.setBusesLayout(layout))
        return false;
    // Comes after the layout, since a plug-in sizes its processing for the channels already
    // agreed.
    plugin.prepareToPlay(sampleRate, blockSize);
    return true;
}

bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // `a` sets the channel count and length, so `b` must be at least as large. Comparing bytes
    // makes 0.0 and -0.0 differ.
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch), sizeof(float) * static_cast<size_t>(a.getNumSamples())) != 0)
            return false;
    return true;
}

} // namespace velmora::host
