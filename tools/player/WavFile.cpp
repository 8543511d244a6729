#include "WavFile.h"

#include "common/WavReading.h"

#include <cmath>

namespace velmora::player
{

std::optional<AudioClip> readWav(const juce::File& file, juce::String& error)
{
    const auto reader = tools::openWav(file, error);
    if (reader == nullptr)
        return std::nullopt;
    const auto length = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> samples(static_cast<int>(reader->numChannels), length);
    if (! reader->read(&samples, 0, length, 0, true, true))
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return std::nullopt;
    }
    AudioClip clip { reader->sampleRate, {} };
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        clip.channels.emplace_back(samples.getReadPointer(channel), samples.getReadPointer(channel) + length);
    return clip;
}

bool writeWav(const juce::File& file, const AudioClip& clip, juce::String& error)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer(
        stream == nullptr ? nullptr
                          : juce::WavAudioFormat().createWriterFor(stream.get(), clip.sampleRate, static_cast<unsigned int>(clip.channels.size()),
                                                                   32, {}, 0));
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    std::vector<const float*> channels;
    for (const auto& channel : clip.channels)
        channels.push_back(channel.data());
    if (writer == nullptr || ! writer->writeFromFloatArrays(channels.data(), static_cast<int>(channels.size()), static_cast<int>(clip.length())))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}

std::vector<double> windowLevelsDb(const AudioClip& clip, std::size_t windowSamples)
{
    std::vector<double> levels;
    for (size_t start = 0; start + windowSamples <= clip.length(); start += windowSamples)
    {
        double energy = 0.0;
        for (const auto& channel : clip.channels)
            for (size_t i = start; i < start + windowSamples; ++i)
                energy += static_cast<double>(channel[i]) * channel[i];
        energy /= static_cast<double>(windowSamples * clip.channels.size());
        levels.push_back(10.0 * std::log10(std::max(energy, 1e-12)));
    }
    return levels;
}

} // namespace velmora::player
