#pragma once

#include "SongPlan.h"
#include "VoiceRenderer.h"

namespace velmora::accuracy
{

// The clean, dry stems of a song, aligned as sung (the singer's before the latency).
struct SongStems
{
    player::AudioClip original; // the separated vocal the player streams
    player::AudioClip singer;   // at the singer's level and dynamics, without breaths
};

// The original's sung notes sit at this RMS level.
inline constexpr double kOriginalLevelDb = -30.0;

SongStems renderStems(const SongPlan& plan, VoiceRenderer& renderer);

// The vocal bus the plug-in hears: the singer with breaths, late by the latency, through the
// bus reverb (demo/BusReverb.h, wet 17 dB below the dry voice) when the plan has one, over room
// noise.
player::AudioClip liveVocalBus(const SongPlan& plan, const SongStems& stems);

} // namespace velmora::accuracy
