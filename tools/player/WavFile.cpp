#include "WavFile.h"

#include "common/FileWriting.h"
#include "common/WavReading.h"

#include <iostream>

namespace velmora::player
{
namespace
{
class ClipReader final : public juce::AudioFormatReader
{
public:
    explicit ClipReader(const AudioClip& clipToRead) : juce::AudioFormatReader(nullptr, "audio in memory"), clip(clipToRead)
    {
        sampleRate = clip.sampleRate;
        bitsPerSample = 32;
        lengthInSamples = static_cast<juce::int64>(clip.length());
        numChannels = static_cast<unsigned int>(clip.channels.size());
        usesFloatingPointData = true;
    }

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                     int numSamples) override
    {
        clearSamplesBeyondAvailableLength(destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples,
                                          lengthInSamples);
        for (int channel = 0; channel < juce::jmin(numDestChannels, static_cast<int>(numChannels)); ++channel)
            if (destChannels[channel] != nullptr && numSamples > 0)
                std::copy_n(clip.channels[static_cast<std::size_t>(channel)].data() + startSampleInFile, numSamples,
                            reinterpret_cast<float*>(destChannels[channel]) + startOffsetInDestBuffer);
        return true;
    }

private:
    const AudioClip& clip;
};
} // namespace

std::unique_ptr<juce::AudioFormatReader> openWavFile(const juce::File& file, juce::String& error)
{
    juce::String warning;
    auto reader = tools::openWav(file, error, warning);
    if (warning.isNotEmpty())
        std::cerr << "warning: " << warning << "\n";
    return reader;
}

std::unique_ptr<juce::AudioFormatReader> readerOf(const AudioClip& clip)
{
    return std::make_unique<ClipReader>(clip);
}

bool writeWav(const juce::File& file, const AudioClip& clip, juce::String& error)
{
    const auto written = tools::writeBeside(file, [&clip](const juce::File& temporary) {
        auto stream = temporary.createOutputStream();
        auto* const out = stream.get();
        std::unique_ptr<juce::AudioFormatWriter> writer(
            out == nullptr ? nullptr
                           : juce::WavAudioFormat().createWriterFor(out, clip.sampleRate, static_cast<unsigned int>(clip.channels.size()), 32, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now
        std::vector<const float*> channels;
        for (const auto& channel : clip.channels)
            channels.push_back(channel.data());
        return writer->writeFromFloatArrays(channels.data(), static_cast<int>(channels.size()), static_cast<int>(clip.length()))
            && writer->flush() && out->getStatus().wasOk();
    });
    if (! written)
        error = "cannot write " + file.getFullPathName();
    return written;
}

} // namespace velmora::player
