#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::plugin
{

namespace parameterIds
{
inline constexpr const char* gateDb = "gateDb";
inline constexpr const char* pathOffsetDb = "pathOffsetDb";
} // namespace parameterIds

// Both parameters move in steps of 0.01 dB.
inline constexpr int kParameterStepsPerDb = 100;

// A parameter's range and default, in dB.
struct DbRange
{
    float lowest, highest, byDefault;

    constexpr bool contains(double db) const { return lowest <= db && db <= highest; }
};

inline constexpr DbRange kGateRange { -70.0f, -20.0f, -45.0f };      // "Voice gate", dBFS
inline constexpr DbRange kPathOffsetRange { -24.0f, 24.0f, 0.0f };   // "Path calibration", dB

// "Voice gate" (-70..-20 dBFS, default -45) and "Path calibration" (-24..+24 dB, default 0),
// plain dB in steps of 0.01.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace velmora::plugin
