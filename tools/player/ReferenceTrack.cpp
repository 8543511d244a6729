#include "ReferenceTrack.h"

#include "link/LinkMessages.h"

#include <algorithm>

namespace velmora::player
{

ReferenceTrack::ReferenceTrack(const AudioClip& vocal)
    : levelsDb(windowLevelsDb(vocal, static_cast<std::size_t>(vocal.sampleRate * kWindowMs / 1000.0 + 0.5)))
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
        juce::Thread::sleep(juce::jmax(1, static_cast<int>(end - now)));
    const double ageMs = juce::jmax(0.0, juce::Time::getMillisecondCounterHiRes() - end);
    if (ageMs > link::kMaxAgeMs)
        return std::nullopt;
    return ageMs;
}

} // namespace velmora::player
