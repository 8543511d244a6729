#pragma once

#include <juce_core/juce_core.h>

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

// One 100 ms level of the song's separated vocal.
struct ReferenceLevel
{
    double seq = 0.0;
    double rmsDb = -120.0;
    double ageMs = 0.0;
    bool active = false;
    bool playing = true;
};

juce::var discoverMessage();
juce::var monitorMessage(const PlayerIdentity& who, const ReferenceLevel& level);
juce::var startMessage(const PlayerIdentity& who, const juce::Array<juce::var>& gainCurve, double currentPercent,
                       double durationSeconds);
juce::var pollMessage(const PlayerIdentity& who);
juce::var cancelMessage(const PlayerIdentity& who);
juce::var referenceMessage(const PlayerIdentity& who, const ReferenceLevel& level);

} // namespace velmora::player
