#pragma once

#include "WavFile.h"
#include "plugin/LevelFrame.h"

#include <optional>

namespace velmora::player
{

// The song's separated vocal as the player streams it: raw RMS of consecutive 100 ms windows
// (at most +24 dBFS, the link's ceiling), with the player's own voice activity (a level from
// -50 dBFS up).
class ReferenceTrack
{
public:
    static constexpr double kWindowMs = plugin::kFrameMs;
    static constexpr double kActiveFromDb = -50.0;

    // The levels of the whole file or clip, read a window at a time.
    explicit ReferenceTrack(juce::AudioFormatReader& vocal);

    std::size_t size() const { return levelsDb.size(); }
    double levelDb(std::size_t window) const { return levelsDb[window]; }
    bool isActive(std::size_t window) const { return levelsDb[window] >= kActiveFromDb; }

private:
    std::vector<double> levelsDb;
};

// Real-time pacing: window i of the song ends at startMs + (i + 1) * 100 on the high-resolution
// clock; waits for that moment and reports how late it is.
class SongClock
{
public:
    // `startEpochMs` is wall-clock time (ms since 1970), so that separate programs can share it.
    explicit SongClock(juce::int64 startEpochMs);

    double windowEndMs(std::size_t window) const { return startMs + (static_cast<double>(window) + 1.0) * ReferenceTrack::kWindowMs; }
    // Sleeps until the end of the window; returns how many ms ago it ended (0 to 250), or
    // nothing when that was longer ago: too late for the link, the window is skipped.
    std::optional<double> waitForWindowEnd(std::size_t window) const;

private:
    double startMs; // on juce::Time::getMillisecondCounterHiRes()
};

} // namespace velmora::player
