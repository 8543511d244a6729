/*
 * Guards the chart points and the reference display with one lock, so that a snapshot never pairs
 * one song's points with another song's id.
 */
#include "plugin/ChartState.h"

namespace velmora::plugin
{

void ChartState::append(const HistoryPoint& point)
{
    const juce::ScopedLock lock(historyLock);
    history.append(point);
}

void ChartState::clear()
{
    const juce::ScopedLock lock(historyLock);
    history.clear();
}

void ChartState::updateReferenceDisplay(double level, bool playing, double timeMs,
                                        const juce::String& songId, const juce::String& revision)
{
    const juce::ScopedLock lock(historyLock);
    // Compared before the fields below are overwritten, or a change would go unnoticed. A new
    // revision of the same song also clears.
    if (songId != referenceDisplay.displaySongId || revision != referenceDisplay.displayRevision)
        history.clear();

    referenceDisplay.displaySongId = songId;
    referenceDisplay.displayRevision = revision;
    referenceDisplay.referenceDb = level;
    referenceDisplay.referenceTimeMs = timeMs;
    referenceDisplay.referencePlaying = playing;
}

ChartSnapshot ChartState::snapshot(const Clock& clock) const
{
    ChartSnapshot copy;
    const juce::ScopedLock lock(historyLock);
    copy.plotGeneration = history.getPlotGeneration();
    copy.displaySongId = referenceDisplay.displaySongId;
    copy.referenceConnected = referenceDisplay.isConnected(clock.nowMs());
    // A stale reference cannot count as playing: 600 ms after the last level, past the 500 ms
    // limit, both flags are false.
    copy.referencePlaying = referenceDisplay.referencePlaying && copy.referenceConnected;
    copy.points = history.validPoints();
    return copy;
}

} // namespace velmora::plugin
