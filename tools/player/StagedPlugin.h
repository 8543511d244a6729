#pragma once

#include "PlayerLink.h"
#include "GainCurves.h"
#include "PlayerMessages.h"
#include "plugin/BalanceProcessor.h"

namespace velmora::player
{

// A processor brought into a state through its public operations only: audio through
// processBlock, the player's datagrams over loopback, and a hand-moved clock.
class StagedPlugin
{
public:
    StagedPlugin();

    // Sings for `seconds` in 100 ms steps; the player streams "monitor" levels of the original
    // vocal and, while `measuring`, "reference" levels too.
    void sing(double seconds, bool measuring);
    // Opens a measurement of `durationSeconds`.
    juce::var startMeasurement(double durationSeconds);
    // The player reports that playback stopped.
    void stopPlayback();
    // The player moves on to another song.
    void switchSong(const juce::String& songId) { identity.songId = songId; }

    BalanceProcessor& processor() { return plugin; }

private:
    void step(bool measuring);
    void waitForWorker();
    void waitForChartPoint();

    ManualClock clock;
    BalanceProcessor plugin { clock };
    PlayerLink link;
    PlayerIdentity identity;
    int port = 0;
    int frameIndex = 0;
    double seq = 0.0;
    juce::AudioBuffer<float> block { 2, 480 };
};

} // namespace velmora::player
