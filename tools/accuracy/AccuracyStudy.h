#pragma once

#include "SongPlan.h"
#include "VoiceRenderer.h"

#include <juce_core/juce_core.h>

namespace velmora::accuracy
{

// What a singer can set for a measurement: the plug-in's voice gate and the measurement's length.
struct StudySetting
{
    juce::String name;
    double gateDb;
    double durationSeconds;
};

// The default (gate -45 dBFS, 20 s) first, then each setting a singer controls moved alone.
std::vector<StudySetting> studySettings();

// Every song is this long: a measurement of up to 60 s from 2 s in, and room after it.
inline constexpr double kSongSeconds = 65.0;
inline constexpr double kMeasurementStartSeconds = 2.0;

struct SettingOutcome
{
    juce::String code;         // the measurement's final code
    bool complete = false;
    double recommendedDb = 0.0; // the recommended effective gain, when complete
    double trueDb = 0.0;        // the right one for the measured stretch

    double errorDb() const { return recommendedDb - trueDb; }
};

struct SongOutcome
{
    SongPlan plan;
    std::vector<SettingOutcome> bySetting; // in the order of the settings
};

// One song made from its seed and measured offline by the plug-in's own code at each setting.
SongOutcome measureSong(std::uint64_t seed, VoiceRenderer& renderer, const std::vector<StudySetting>& settings);

// `count` songs from `firstSeed` on, on `threads` threads, each with a renderer of its own.
std::vector<SongOutcome> runStudy(std::uint64_t firstSeed, int count, int threads, const std::vector<StudySetting>& settings);

} // namespace velmora::accuracy
