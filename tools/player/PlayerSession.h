#pragma once

#include "InstanceFinder.h"
#include "PlayerCommands.h"
#include "PlayerMessages.h"
#include "ReferenceTrack.h"

#include <memory>

namespace velmora::player
{

// What monitor and measure share: the link, the chosen instance, the song's reference levels
// and the real-time clock of the song.
struct PlayerSession
{
    PlayerLink link;
    FoundInstance instance;
    PlayerIdentity identity;
    std::unique_ptr<ReferenceTrack> track;
    std::unique_ptr<SongClock> clock;

    // Sends this window's "monitor" level.
    void sendMonitor(std::size_t window, double ageMs);
    // Sends this window's "reference" level.
    void sendReference(std::size_t window, double ageMs);
};

// Reads the WAV of the separated vocal, finds the instance and sets the song's start (a moment
// from now unless given). Explains failures in `error`.
std::unique_ptr<PlayerSession> openPlayerSession(const SongOptions& options, juce::String& error);

} // namespace velmora::player
