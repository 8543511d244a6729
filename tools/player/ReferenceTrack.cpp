#include "ReferenceTrack.h"

namespace velmora::player
{
namespace
{
constexpr double kMaxAgeMs = 250.0;
} // namespace

ReferenceTrack::ReferenceTrack(const AudioClip& vocal)
    : levelsDb(windowLevelsDb(vocal, static_cast<std::size_t>(vocal.sampleRate * kWindowMs / 1000.0 + 0.5)))
{
}

SongClock::SongClock(juce::int64 startEpochMs)
    : startMs(juce::Time::getMillisecondCounterHiRes() + static_cast<double>(startEpochMs - juce::Time::currentTimeMillis()))
{
}

double SongClock::waitForWindowEnd(std::size_t window) const
{
    const double end = windowEndMs(window);
    for (double now = juce::Time::getMillisecondCounterHiRes(); now < end; now = juce::Time::getMillisecondCounterHiRes())
        juce::Thread::sleep(juce::jmax(1, static_cast<int>(end - now)));
    return juce::jlimit(0.0, kMaxAgeMs, juce::Time::getMillisecondCounterHiRes() - end);
}

} // namespace velmora::player
