#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>

namespace velmora::test
{

// Fills every sample of `channel` from a function of the sample index.
inline void fill(juce::AudioBuffer<float>& buffer, int channel, const std::function<float(int)>& sampleAt)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample(channel, i, sampleAt(i));
}

inline std::function<float(int)> sine(double frequencyHz, double amplitude, double sampleRate = 48000.0, int startIndex = 0)
{
    return [=](int i) {
        return static_cast<float>(amplitude * std::sin(2.0 * juce::MathConstants<double>::pi * frequencyHz * (i + startIndex) / sampleRate));
    };
}

inline std::function<float(int)> whiteNoise(double amplitude, int seed)
{
    auto random = std::make_shared<juce::Random>(seed);
    return [=](int) { return static_cast<float>(amplitude * (2.0 * random->nextDouble() - 1.0)); };
}

// Amplitude of a sine whose RMS is `db` dBFS.
inline double sineAmplitudeForDb(double db)
{
    return std::sqrt(2.0) * std::pow(10.0, db / 20.0);
}

} // namespace velmora::test
