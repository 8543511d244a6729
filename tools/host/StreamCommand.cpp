#include "AudioSources.h"
#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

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
    if (! preparePlugin(*session->instance, channels, source->sampleRate(), blockSize))
        return tools::reportError("bus layout refused");

    auto& plugin = *session->instance;
    const bool realtime = options.realtime, checkPassthrough = options.checkPassthrough;
    juce::AudioBuffer<float> buffer(channels, blockSize), original(channels, blockSize);
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * blockSize / source->sampleRate();
    const double startMs = streamStartMs(options.startAtEpochMs);
    int blocks = 0, alteredBlocks = 0;

    for (juce::int64 position = 0; position < source->lengthInSamples(); position += blockSize, ++blocks)
    {
        source->read(buffer, position);
        original.makeCopyOf(buffer, true);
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
    plugin.releaseResources();

    std::cout << "blocks: " << blocks << "\n";
    if (checkPassthrough)
        std::cout << "passthrough: " << (alteredBlocks == 0 ? "bit-exact" : "altered in " + juce::String(alteredBlocks) + " blocks") << "\n";
    return alteredBlocks == 0 ? 0 : 1;
}

} // namespace velmora::host
