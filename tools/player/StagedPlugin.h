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
    // The player streams the original vocal `referenceAboveLiveDb` above the live level.
    explicit StagedPlugin(double referenceAboveLiveDb = -4.0);

    // Sings for `seconds` in 100 ms steps; the player streams "monitor" levels of the original
    // vocal and, while `measuring`, "reference" levels too.
    void sing(double seconds, bool measuring);
    // Opens a measurement of `durationSeconds`, with a "start" that arrives `msAfterWindow`
    // (0 to 100) after the last window ended, as a player's request comes at any moment.
    juce::var startMeasurement(double durationSeconds, double msAfterWindow = 0.0);
    // The player pauses the song for `seconds`: it goes on sending "monitor" levels marked as
    // not playing, and the singer stops while the host goes on running.
    void pause(double seconds);
    // Time runs on to the next window's end with nothing new, so that the chart's newest point
    // and the published status hold all the last window brought: the worker may have taken its
    // point for that window before the window's audio and levels were in.
    void settle();
    // The player moves on to another song.
    void switchSong(const juce::String& songId) { identity.songId = songId; }
    // The player's next measurement goes by this id.
    void nameSession(const juce::String& sessionId) { identity.sessionId = sessionId; }

    plugin::BalanceProcessor& processor() { return plugin; }
    // The player's end of the link and who it is: its messages, the replies it gets.
    PlayerLink& playerLink() { return link; }
    const PlayerIdentity& player() const { return identity; }
    int pluginPort() const { return port; }
    // Returns once the plug-in has handled every datagram sent so far.
    void waitForWorker();

private:
    void step(bool measuring, bool playing = true);
    void waitForChartPoint();

    const double referenceAboveLiveDb;
    plugin::ManualClock clock;
    plugin::BalanceProcessor plugin { clock };
    PlayerLink link, syncLink;
    PlayerIdentity identity;
    int port = 0;
    int frameIndex = 0;
    double msIntoWindow = 0.0; // how far the clock is into the window now running
    double seq = 0.0;
    juce::AudioBuffer<float> block { 2, 480 };
};

} // namespace velmora::player
