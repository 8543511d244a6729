#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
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

// A reader of a WAV file (tools/common/WavReading.h): its length what the file holds, its
// samples read block by block. When the header claims more than the file holds, says so on the
// error stream. On failure `error` says why, in words a user can act on.
std::unique_ptr<juce::AudioFormatReader> openWavFile(const juce::File& file, juce::String& error);

// A reader of `clip`, which must outlive it, for what reads audio block by block.
std::unique_ptr<juce::AudioFormatReader> readerOf(const AudioClip& clip);

// Writes 32-bit float samples with JUCE's writer, into a file beside `file` that then replaces
// it, so that a failed write leaves the old file as it was.
bool writeWav(const juce::File& file, const AudioClip& clip, juce::String& error);

} // namespace velmora::player
