/*
 * Supplies the audio to be streamed, either decoded from a WAV file or computed as a sine, behind
 * one interface. openSource picks the kind from the options, and from then on the caller asks for
 * blocks by absolute sample position. Neither class keeps a play head, so the caller has to
 * advance the position itself.
 */
#include "AudioSources.h"

#include "common/WavReading.h"

#include <iostream>

namespace velmora::host
{
namespace
{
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
} // namespace

// The RMS of a sine is its peak divided by the square root of 2, so the gain is scaled up by that
// factor: -20 dBFS gives 0.1 RMS and a peak of about 0.141. The -1000 dB floor matters because
// decibelsToGain would otherwise turn -100 dB and below into silence.
ToneSource::ToneSource(const ToneSpec& tone, double sampleRateHz)
    : frequency(tone.frequencyHz), amplitude(std::sqrt(2.0) * juce::Decibels::decibelsToGain(tone.rmsDbfs, -1000.0)),
      length(static_cast<juce::int64>(tone.seconds * sampleRateHz)), rate(sampleRateHz)
{
}

void ToneSource::read(juce::AudioBuffer<float>& buffer, juce::int64 position)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase follows from the absolute sample number, so consecutive blocks join without a
        // step and no rounding error builds up.
        const auto n = position + i;
        const auto value = n < length ? static_cast<float>(amplitude * std::sin(juce::MathConstants<double>::twoPi * frequency * static_cast<double>(n) / rate)) : 0.0f;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, value);
    }
}

std::unique_ptr<AudioSource> openSource(const StreamOptions& options, juce::String& error)
{
    if (options.wav.empty())
        return std::make_unique<ToneSource>(options.tone, options.sampleRate);

    juce::String warning;
    // getChildFile leaves an absolute path as it is and resolves a relative one against the
    // working directory.
    auto reader = tools::openWav(juce::File::getCurrentWorkingDirectory().getChildFile(options.wav), error, warning);
    if (warning.isNotEmpty())
        std::cerr << "warning: " << warning << "\n";
    return reader != nullptr ? std::make_unique<WavSource>(std::move(reader)) : nullptr;
}

} // namespace velmora::host
