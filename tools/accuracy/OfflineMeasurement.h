#pragma once

#include "player/ReferenceTrack.h"
#include "player/WavFile.h"

namespace velmora::accuracy
{

// What one offline measurement found.
struct MeasurementOutcome
{
    juce::String state, code;
    double recommendedGainDb = 0.0; // 20 log10 of the target effective gain
    int alignmentMs = 0;
    double spreadDb = 0.0;
    double usedSeconds = 0.0;
};

// Runs the plug-in's own analysis and measurement code over a live vocal bus and a song's
// separated vocal, in simulated time: the level analyzer on the audio, the request handler for
// the player's "start" and "reference" datagrams, and the link worker's turns every 10 ms.
MeasurementOutcome measureOffline(const player::AudioClip& liveBus, const player::ReferenceTrack& reference,
                                  double startSeconds, double durationSeconds);

} // namespace velmora::accuracy
