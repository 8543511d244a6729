#pragma once

#include "Commands.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace velmora::host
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

// A sine at an RMS level for a number of seconds, the same in every channel.
class ToneSource final : public AudioSource
{
public:
    ToneSource(const ToneSpec& tone, double sampleRateHz);

    double sampleRate() const override { return rate; }
    juce::int64 lengthInSamples() const override { return length; }
    void read(juce::AudioBuffer<float>& buffer, juce::int64 position) override;

private:
    double frequency, amplitude;
    juce::int64 length;
    double rate;
};

// The source the stream command's options name: the WAV file, or else the sine at the rate.
// Nothing, with the reason in `error`, when the file cannot be read.
std::unique_ptr<AudioSource> openSource(const StreamOptions& options, juce::String& error);

} // namespace velmora::host
