#pragma once

#include "player/WavFile.h"

namespace velmora::demo
{

// How the singer of the demo differs from the original vocal.
struct SingerPath
{
    double levelOffsetDb = -6.0; // the singer's level against the original vocal
    double latencyMs = 120.0;    // of the host's vocal chain
    double reverbWetDb = -16.0;  // of the reverb on the bus, RMS against the dry voice
    double noiseDbfs = -66.0;    // of the room and the microphone
};

// The separated original vocal of a song: a sung melody in phrases with rests, pitch glides
// and vibrato, mono, its phrases swelling around `levelDb` (RMS, dBFS). The same every time.
player::AudioClip separatedVocal(double seconds, double sampleRate, double levelDb = -20.0);

// The live vocal bus: the same melody sung at the path's level offset, late by its latency,
// with a stereo reverb and some noise.
player::AudioClip liveVocalBus(const player::AudioClip& original, const SingerPath& path);

} // namespace velmora::demo
