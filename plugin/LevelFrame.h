#pragma once

namespace velmora::plugin
{

// The floor of every level: silence, and "no level" wherever a level is shown or sent.
inline constexpr double kNoLevelDb = -120.0;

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
