#pragma once

#include "link/LinkMessages.h"

namespace velmora::player
{

// Who a message is from and what it is about.
struct PlayerIdentity
{
    juce::String instanceId; // the plug-in instance addressed
    juce::String clientId;
    juce::String songId;
    juce::String revision;
    juce::String sessionId;  // the measurement, for start, poll, cancel and reference
};

// One 100 ms window of the song's separated vocal as the player streams it, to the live chart
// ("monitor") or into a measurement ("reference").
struct WindowLevel
{
    double seq = 0.0;
    double rmsDb = plugin::kNoLevelDb;
    double ageMs = 0.0;
    bool active = false;
    bool playing = true;
};

// The link's messages (link/LinkMessages.h) from the player's identity.
juce::var monitorMessage(const PlayerIdentity& who, const WindowLevel& level);
juce::var startMessage(const PlayerIdentity& who, const link::GainCurve& gainCurve, double currentPercent,
                       double durationSeconds);
juce::var pollMessage(const PlayerIdentity& who);
juce::var cancelMessage(const PlayerIdentity& who);
juce::var referenceMessage(const PlayerIdentity& who, const WindowLevel& level);
using link::discoverMessage;

} // namespace velmora::player
