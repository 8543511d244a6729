/*
 * Mixes a reverb into a voice at a chosen level: the voice's first channel is copied into each
 * output channel, the reverb runs over the copies in place, and one gain, measured over the whole
 * clip, sets them against the voice before the two are summed.
 */
#include "BusReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace velmora::demo
{
namespace
{
// A sum of squares, averaged over channels but not over time: the clips compared have equal
// length, so it cancels in their ratio.
double energyOf(const std::vector<std::vector<float>>& channels)
{
    double sum = 0.0;
    for (const auto& channel : channels)
        for (const float sample : channel)
            sum += static_cast<double>(sample) * sample;
    return sum / static_cast<double>(channels.size());
}
} // namespace

player::AudioClip withReverb(const player::AudioClip& dry, double wetDb, int outputChannels)
{
    juce::Reverb reverb;
    juce::Reverb::Parameters room; // a medium room, half damped, full width
    room.dryLevel = 0.0f;          // the wet part alone, mixed below at its own level
    reverb.setParameters(room);
    reverb.setSampleRate(dry.sampleRate);

    const auto& voice = dry.channels.front();
    std::vector<std::vector<float>> wet(static_cast<std::size_t>(outputChannels), voice);
    if (outputChannels == 2)
        reverb.processStereo(wet[0].data(), wet[1].data(), static_cast<int>(voice.size()));
    else
        reverb.processMono(wet[0].data(), static_cast<int>(voice.size()));

    const double wetEnergy = energyOf(wet);
    // Energies are squared amplitudes, hence the root; a wetDb of -16 then multiplies by about
    // 0.158. Without wet energy the gain is 0, which avoids dividing by zero.
    const double gain = wetEnergy > 0.0 ? std::sqrt(energyOf({ voice }) / wetEnergy) * std::pow(10.0, wetDb / 20.0) : 0.0;
    player::AudioClip bus { dry.sampleRate, wet };
    for (auto& channel : bus.channels)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<float>(voice[i] + gain * channel[i]);
    return bus;
}

} // namespace velmora::demo
