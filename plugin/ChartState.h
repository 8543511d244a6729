#pragma once

#include "plugin/Clock.h"
#include "plugin/LevelHistory.h"

#include <juce_core/juce_core.h>

namespace velmora::plugin
{

// The player's latest reference level as the chart and the status document show it.
struct ReferenceDisplay
{
    static constexpr double kFreshMs = 500.0;

    juce::String displaySongId;
    juce::String displayRevision;
    double referenceDb = kNoLevelDb;
    double referenceTimeMs = 0.0; // on the plug-in's clock; 0 means none yet
    bool referencePlaying = false;

    // A level has arrived and is at most 500 ms old.
    bool isConnected(double nowMs) const noexcept
    {
        return referenceTimeMs > 0.0 && nowMs - referenceTimeMs <= kFreshMs;
    }
};

// The editor's copy of the chart.
struct ChartSnapshot
{
    std::vector<HistoryPoint> points; // oldest first
    std::int64_t plotGeneration = 0;
    bool referenceConnected = false;
    bool referencePlaying = false;
    juce::String displaySongId;
};

// The chart history and the reference display, written by the link worker and copied by the
// editor. Every write and every copy holds historyLock, briefly; the worker, their only writer,
// reads them without the lock through the const accessors.
class ChartState
{
public:
    // Link worker. Takes historyLock.
    void append(const HistoryPoint& point);
    // Link worker. Takes historyLock.
    void clear();
    // Link worker; the only writer of the display fields. Clears the chart when the song or the
    // revision differs from the displayed one. Takes historyLock.
    void updateReferenceDisplay(double level, bool playing, double timeMs,
                                const juce::String& songId, const juce::String& revision);

    // Message thread (editor). Takes historyLock for one copy of at most 620 points.
    ChartSnapshot snapshot(const Clock& clock) const;

    // Link worker only: unlocked reads of what only the worker writes.
    const ReferenceDisplay& display() const noexcept { return referenceDisplay; }
    std::int64_t plotGeneration() const noexcept { return history.getPlotGeneration(); }

private:
    mutable juce::CriticalSection historyLock;
    LevelHistory history;
    ReferenceDisplay referenceDisplay;
};

} // namespace velmora::plugin
