#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace velmora::player
{

// Audio held in memory, one vector of samples per channel.
struct AudioClip
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels;

    std::size_t length() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Reads a WAV file with JUCE's reader (see tools/common/WavReading.h). On failure `error` says
// why, in words a user can act on.
std::optional<AudioClip> readWav(const juce::File& file, juce::String& error);

// Writes 32-bit float samples with JUCE's writer.
bool writeWav(const juce::File& file, const AudioClip& clip, juce::String& error);

// The RMS level in dBFS (floor -120) of each whole window of `windowSamples`, across channels.
std::vector<double> windowLevelsDb(const AudioClip& clip, std::size_t windowSamples);

} // namespace velmora::player
