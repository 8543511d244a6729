#pragma once

#include <cstddef>

namespace velmora::plugin
{

// The floor of every level: silence, and "no level" wherever a level is shown or sent.
inline constexpr double kNoLevelDb = -120.0;

// Every level, live or from the player, stands for one window of 100 ms.
inline constexpr double kFrameMs = 100.0;
inline constexpr double kFrameSeconds = kFrameMs / 1000.0;    // 0.1, what a running sum adds per frame
inline constexpr double kFramesPerSecond = 1000.0 / kFrameMs; // 10

// How long `count` frames last: count / 10, as exact as a decimal reader expects (count × 0.1
// is not: 3 × 0.1 is 0.30000000000000004).
constexpr double secondsOfFrames(std::size_t count) noexcept { return static_cast<double>(count) / kFramesPerSecond; }

// One 100 ms analysis window of the vocal bus. Reference levels from the player use the same
// record (peak always 0), so the alignment reads both sides alike.
struct LevelFrame
{
    double timeMs = 0.0;       // clock time at which the window completed
    double rmsDb = kNoLevelDb; // dBFS, never below -120
    double peak = 0.0;         // linear, 1.0 = full scale
    bool voiced = false;
};

using ReferenceFrame = LevelFrame;

} // namespace velmora::plugin
