#include "Commands.h"
#include "PluginSession.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace velmora::host
{
namespace
{
// Where the streamed audio comes from: a WAV file or a generated sine.
class AudioSource
{
public:
    virtual ~AudioSource() = default;
    virtual double sampleRate() const = 0;
    virtual juce::int64 lengthInSamples() const = 0;
    // Fills the whole buffer from sample `position` on (silence past the end).
    virtual void read(juce::AudioBuffer<float>& buffer, juce::int64 position) = 0;
};

class WavSource final : public AudioSource
{
public:
    explicit WavSource(std::unique_ptr<juce::AudioFormatReader> readerToUse) : reader(std::move(readerToUse)) {}

    double sampleRate() const override { return reader->sampleRate; }
    juce::int64 lengthInSamples() const override { return reader->lengthInSamples; }
    void read(juce::AudioBuffer<float>& buffer, juce::int64 position) override
    {
        // A mono file fills every channel; a stereo file feeds a mono bus from its left channel.
        reader->read(&buffer, 0, buffer.getNumSamples(), position, true, true);
    }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
};

class ToneSource final : public AudioSource
{
public:
    ToneSource(double frequencyHz, double rmsDbfs, double seconds, double sampleRateHz)
        : frequency(frequencyHz), amplitude(std::sqrt(2.0) * juce::Decibels::decibelsToGain(rmsDbfs, -1000.0)),
          length(static_cast<juce::int64>(seconds * sampleRateHz)), rate(sampleRateHz) {}

    double sampleRate() const override { return rate; }
    juce::int64 lengthInSamples() const override { return length; }
    void read(juce::AudioBuffer<float>& buffer, juce::int64 position) override
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto n = position + i;
            const auto value = n < length ? static_cast<float>(amplitude * std::sin(juce::MathConstants<double>::twoPi * frequency * static_cast<double>(n) / rate)) : 0.0f;
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample(ch, i, value);
        }
    }

private:
    double frequency, amplitude;
    juce::int64 length;
    double rate;
};

std::unique_ptr<AudioSource> openSource(const juce::StringArray& args, juce::String& error)
{
    if (const auto wav = optionValue(args, "wav"); wav.isNotEmpty())
    {
        juce::WavAudioFormat format;
        auto* stream = juce::File::getCurrentWorkingDirectory().getChildFile(wav).createInputStream().release();
        std::unique_ptr<juce::AudioFormatReader> reader(stream != nullptr ? format.createReaderFor(stream, true) : nullptr);
        if (reader == nullptr)
        {
            error = "cannot read WAV file " + wav;
            return nullptr;
        }
        return std::make_unique<WavSource>(std::move(reader));
    }

    const auto tone = juce::StringArray::fromTokens(optionValue(args, "tone", "200:-20:2"), ":", {});
    const double rate = optionValue(args, "rate", "48000").getDoubleValue();
    return std::make_unique<ToneSource>(tone[0].getDoubleValue(), tone[1].getDoubleValue(), tone[2].getDoubleValue(), rate);
}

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

int runStream(const juce::StringArray& args)
{
    juce::String error;
    const auto source = openSource(args, error);
    if (source == nullptr)
        return tools::reportError(error);

    const int blockSize = optionValue(args, "block", "512").getIntValue();
    const int channels = juce::jlimit(1, 2, optionValue(args, "channels", "2").getIntValue());
    const auto session = loadPlugin(args[0], source->sampleRate(), blockSize, error);
    if (session == nullptr || ! preparePlugin(*session->instance, channels, source->sampleRate(), blockSize))
        return tools::reportError(error.isEmpty() ? juce::String("bus layout refused") : error);

    auto& plugin = *session->instance;
    const bool realtime = hasFlag(args, "realtime");
    const bool checkPassthrough = hasFlag(args, "check-passthrough");
    juce::AudioBuffer<float> buffer(channels, blockSize), original(channels, blockSize);
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * blockSize / source->sampleRate();
    const double startMs = streamStartMs(optionValue(args, "start-at").getLargeIntValue());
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
