#include "AudioSources.h"
#include "Commands.h"
#include "DirectVst3Processing.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <algorithm>
#include <iostream>

namespace velmora::host
{
namespace
{
// The first block's time on the high-resolution clock: now, or `startEpochMs` (wall-clock ms)
// when given, waited for, so that a player started separately shares the song's timeline.
double streamStartMs(juce::int64 startEpochMs)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (startEpochMs <= 0)
        return now;
    const double start = now + static_cast<double>(startEpochMs - juce::Time::currentTimeMillis());
    if (start > now)
        juce::Thread::sleep(static_cast<int>(start - now));
    return start;
}

} // namespace

int runStream(const StreamOptions& options)
{
    juce::String error;
    const auto source = openSource(options, error);
    if (source == nullptr)
        return tools::reportError(error);

    const int blockSize = options.blockSize, channels = options.channels;
    const auto session = loadPlugin(options.bundle, source->sampleRate(), blockSize, error);
    if (session == nullptr)
        return tools::reportError(error);
    if (! applySettings(options.settings, *session->instance, error))
        return tools::reportUsageError(error);

    auto& plugin = *session->instance;
    std::unique_ptr<DirectVst3Processing> direct;
    if (options.askedInputs > 0)
    {
        direct = DirectVst3Processing::start(plugin, options.askedInputs, options.askedOutputs, channels, source->sampleRate(), blockSize, error);
        if (direct == nullptr)
            return tools::reportError(error);
        std::cout << direct->answer() << "\n" << std::flush;
    }
    else if (! preparePlugin(plugin, channels, source->sampleRate(), blockSize))
        return tools::reportError("bus layout refused");

    // What leaves the plug-in when it passes the audio: the input on the channels of its output
    // arrangement, silence on any further channel the host hands it.
    const int passedChannels = direct != nullptr ? std::min(direct->settledOutputs(), channels) : channels;
    const bool realtime = options.realtime, checkPassthrough = options.checkPassthrough;
    juce::AudioBuffer<float> buffer(channels, blockSize), original(channels, blockSize);
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * blockSize / source->sampleRate();
    const double startMs = streamStartMs(options.startAtEpochMs);
    if (realtime) // the song's start on the wall clock, for a player started after the host (its --start-at)
        std::cout << "playing from " << juce::Time::currentTimeMillis() - juce::roundToInt(juce::Time::getMillisecondCounterHiRes() - startMs)
                  << std::endl;
    int blocks = 0, alteredBlocks = 0;

    for (juce::int64 position = 0; position < source->lengthInSamples(); position += blockSize, ++blocks)
    {
        source->read(buffer, position);
        original.makeCopyOf(buffer, true);
        for (int channel = passedChannels; channel < channels; ++channel)
            original.clear(channel, 0, blockSize);
        if (direct != nullptr)
            direct->process(buffer);
        else
            plugin.processBlock(buffer, midi);
        if (checkPassthrough && ! sameSamples(buffer, original))
            ++alteredBlocks;
        if (realtime)
        {
            const double dueMs = startMs + (blocks + 1) * blockMs;
            if (const double waitMs = dueMs - juce::Time::getMillisecondCounterHiRes(); waitMs > 0.0)
                juce::Thread::sleep(static_cast<int>(waitMs));
        }
    }
    direct = nullptr;
    plugin.releaseResources();

    std::cout << "blocks: " << blocks << "\n";
    if (checkPassthrough)
        std::cout << "passthrough: " << (alteredBlocks == 0 ? "bit-exact" : "altered in " + juce::String(alteredBlocks) + " blocks") << "\n";
    return alteredBlocks == 0 ? 0 : 1;
}

} // namespace velmora::host
