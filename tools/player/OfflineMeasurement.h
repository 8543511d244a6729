#pragma once

#include "GainCurves.h"
#include "ReferenceTrack.h"
#include "WavFile.h"
#include "link/MeasurementSession.h"
#include "plugin/ParameterLayout.h"

namespace velmora::player
{

// What the player and the singer set for one measurement.
struct MeasurementSettings
{
    link::GainCurve gainCurve = quadraticGainCurve();
    double currentPercent = 100.0;
    double gateDb = plugin::kGateRange.byDefault;
    double pathOffsetDb = plugin::kPathOffsetRange.byDefault;
    double startSeconds = 2.0;   // where in the song the measurement starts
    double durationSeconds = 20.0;
};

// One whole measurement as the plug-in made it.
struct OfflineMeasurement
{
    link::MeasurementSession session; // its frames, counters, state and result
    juce::var status;           // the status document a "poll" then gets
};

// Runs the plug-in's own analysis and measurement code over a take of the live vocal bus and
// the song's separated vocal, without waiting: the level analyzer over the take at its own rate,
// the reference levels as the player computes and streams them, and the request handler and
// the link worker's turns every 10 ms, all on a clock moved by hand. The take (mono or stereo,
// read a turn at a time) and the vocal start together; their rates must be equal.
OfflineMeasurement measureOffline(juce::AudioFormatReader& liveBus, const ReferenceTrack& reference, const MeasurementSettings& settings);

} // namespace velmora::player
