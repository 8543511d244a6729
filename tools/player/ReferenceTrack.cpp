#include "ReferenceTrack.h"

#include "link/LinkMessages.h"

#include <algorithm>
#include <cmath>

namespace velmora::player
{
namespace
{
constexpr double kLongestSleepMs = 1000.0; // a sleep takes an int of ms: a far moment is waited for in steps

// The RMS level in dBFS (floor -120) of each whole window of `windowSamples`, across channels.
std::vector<double> windowLevelsDb(juce::AudioFormatReader& audio, int windowSamples)
{
    std::vector<double> levels;
    juce::AudioBuffer<float> window(static_cast<int>(audio.numChannels), windowSamples);
    for (juce::int64 start = 0; start + windowSamples <= audio.lengthInSamples; start += windowSamples)
    {
        audio.read(&window, 0, windowSamples, start, true, true);
        double energy = 0.0;
        for (int channel = 0; channel < window.getNumChannels(); ++channel)
            for (int i = 0; i < windowSamples; ++i)
                energy += static_cast<double>(window.getSample(channel, i)) * window.getSample(channel, i);
        energy /= static_cast<double>(windowSamples) * window.getNumChannels();
        levels.push_back(10.0 * std::log10(std::max(energy, 1e-12)));
    }
    return levels;
}
} // namespace

ReferenceTrack::ReferenceTrack(juce::AudioFormatReader& vocal)
    : levelsDb(windowLevelsDb(vocal, static_cast<int>(vocal.sampleRate * kWindowMs / 1000.0 + 0.5)))
{
    // A float file can go above full scale; the link takes levels up to +24 dBFS, so a louder
    // window is sent at that ceiling rather than dropped by the plug-in.
    for (auto& level : levelsDb)
        level = std::min(level, link::kHighestLevelDb);
}

SongClock::SongClock(juce::int64 startEpochMs)
    : startMs(juce::Time::getMillisecondCounterHiRes() + static_cast<double>(startEpochMs - juce::Time::currentTimeMillis()))
{
}

std::optional<double> SongClock::waitForWindowEnd(std::size_t window) const
{
    const double end = windowEndMs(window);
    for (double now = juce::Time::getMillisecondCounterHiRes(); now < end; now = juce::Time::getMillisecondCounterHiRes())
        juce::Thread::sleep(static_cast<int>(juce::jlimit(1.0, kLongestSleepMs, end - now)));
    const double ageMs = juce::jmax(0.0, juce::Time::getMillisecondCounterHiRes() - end);
    if (ageMs > link::kMaxAgeMs)
        return std::nullopt;
    return ageMs;
}

} // namespace velmora::player
