#pragma once

#include "plugin/LevelFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace velmora::plugin
{

// Turns the vocal bus, sample by sample, into one LevelFrame per 100 ms window: RMS level,
// linear peak and a voicing decision (normalised autocorrelation of an 8 kHz copy of the
// louder channel, made only when the window reaches the gate).
// Audio thread only (prepare() comes from prepareToPlay, never during processing); no
// allocation, no lock, fixed storage.
class LevelAnalyzer
{
public:
    static constexpr int kDecimatedCapacity = 802;
    static constexpr double kDecimatedRate = 8000.0;
    static constexpr double kVoicedCorrelation = 0.55;

    // Sets the rate and a 100 ms window; a window in progress is thrown away.
    void prepare(double newSampleRate) noexcept;

    // True when this sample completed a window; `frame` then holds its rmsDb, peak and voiced.
    // Never writes frame.timeMs; leaves the frame untouched when it returns false.
    bool processSample(float left, float right, int channelsInUse, double gateDb, LevelFrame& frame) noexcept;

    int getWindowLength() const noexcept { return windowLength; }

private:
    void decimate(double left, double right) noexcept;
    void completeWindow(int channelsInUse, double gateDb, LevelFrame& frame) noexcept;
    bool detectVoicing(int channelsInUse) noexcept;
    void resetWindow() noexcept;

    double sampleRate = 48000.0;
    double energySum = 0.0;
    double peak = 0.0;
    double decimSumLeft = 0.0;
    double decimSumRight = 0.0;
    double sumSquaresLeft = 0.0;
    double sumSquaresRight = 0.0;
    std::int32_t windowCount = 0;
    std::int32_t windowLength = 4800;
    std::int32_t decimBinCount = 0;
    std::int32_t decimCount = 0; // keeps counting past the capacity; only the first 802 are stored
    double decimPhase = 0.0;
    std::array<float, kDecimatedCapacity> decimLeft {};
    std::array<float, kDecimatedCapacity> decimRight {};
};

// Per sample, on the audio thread: inline, so that the block loop compiles as one.
inline bool LevelAnalyzer::processSample(float leftIn, float rightIn, int channelsInUse, double gateDb, LevelFrame& frame) noexcept
{
    const double l = std::isfinite(leftIn) ? static_cast<double>(leftIn) : 0.0;
    const double r = std::isfinite(rightIn) ? static_cast<double>(rightIn) : 0.0;
    const bool stereo = channelsInUse == 2;

    sumSquaresLeft += l * l;
    sumSquaresRight += r * r;
    energySum += stereo ? (l * l + r * r) / 2.0 : l * l;

    const double candidate = (stereo && std::abs(r) > std::abs(l)) ? std::abs(r) : std::abs(l);
    peak = std::max(peak, candidate);

    decimate(l, r);

    if (++windowCount < windowLength)
        return false;

    completeWindow(channelsInUse, gateDb, frame);
    return true;
}

// Plain mean of each bin's input samples; no other filter. The bins follow a phase accumulator
// so that any sample rate gives 8000 decimated samples a second.
inline void LevelAnalyzer::decimate(double left, double right) noexcept
{
    decimSumLeft += left;
    decimSumRight += right;
    ++decimBinCount;
    decimPhase += kDecimatedRate;

    if (decimPhase < sampleRate)
        return;

    decimPhase -= sampleRate;
    if (decimCount < kDecimatedCapacity)
    {
        decimLeft[static_cast<size_t>(decimCount)] = static_cast<float>(decimSumLeft / decimBinCount);
        decimRight[static_cast<size_t>(decimCount)] = static_cast<float>(decimSumRight / decimBinCount);
    }
    ++decimCount;
    decimBinCount = 0;
    decimSumLeft = decimSumRight = 0.0;
}

// Normalised autocorrelation of the first difference of `x` (mean removed, in place) over lags
// of 2.0 to 16.625 ms at 8 kHz; returns the best positive correlation.
double bestPeriodicCorrelation(float* x, int count) noexcept;

} // namespace velmora::plugin
