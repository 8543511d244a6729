#include "plugin/LevelAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
namespace
{
constexpr double kEnergyFloor = 1e-12; // makes -120 dBFS the lowest level
constexpr int kMinLag = 16;            // 2.0 ms at 8 kHz
constexpr int kMaxLag = 133;           // 16.625 ms at 8 kHz

double finiteOrZero(float sample) noexcept
{
    return std::isfinite(sample) ? static_cast<double>(sample) : 0.0;
}
} // namespace

void LevelAnalyzer::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    windowLength = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::round(newSampleRate * 0.1)));
    resetWindow();
}

bool LevelAnalyzer::processSample(float leftIn, float rightIn, int channelsInUse, double gateDb, LevelFrame& frame) noexcept
{
    const double l = finiteOrZero(leftIn);
    const double r = finiteOrZero(rightIn);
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
void LevelAnalyzer::decimate(double left, double right) noexcept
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

void LevelAnalyzer::completeWindow(int channelsInUse, double gateDb, LevelFrame& frame) noexcept
{
    const double rmsDb = 10.0 * std::log10(std::max(energySum / windowCount, kEnergyFloor));
    frame.rmsDb = rmsDb;
    frame.peak = peak;
    frame.voiced = rmsDb >= gateDb && detectVoicing(channelsInUse);
    resetWindow();
}

bool LevelAnalyzer::detectVoicing(int channelsInUse) noexcept
{
    const bool useRight = channelsInUse == 2 && sumSquaresRight > sumSquaresLeft;
    float* x = useRight ? decimRight.data() : decimLeft.data();
    const int count = std::min<int>(decimCount, kDecimatedCapacity);
    return bestPeriodicCorrelation(x, count) >= kVoicedCorrelation;
}

void LevelAnalyzer::resetWindow() noexcept
{
    energySum = peak = 0.0;
    sumSquaresLeft = sumSquaresRight = 0.0;
    decimSumLeft = decimSumRight = 0.0;
    decimPhase = 0.0;
    windowCount = decimBinCount = decimCount = 0;
}

double bestPeriodicCorrelation(float* x, int count) noexcept
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += x[i];
    const auto mean = static_cast<float>(sum / std::max(count, 1));
    for (int i = 0; i < count; ++i)
        x[i] -= mean;

    // First difference, back to front so each step still reads the undifferenced neighbour.
    for (int i = count - 1; i >= 1; --i)
        x[i] -= x[i - 1];
    if (count > 0)
        x[0] = 0.0f;

    double best = 0.0;
    for (int lag = kMinLag; lag <= kMaxLag && lag < count / 2; ++lag)
    {
        double num = 0.0, e1 = 0.0, e2 = 0.0;
        for (int i = lag; i < count; i += 2)
        {
            const float a = x[i];
            const float b = x[i - lag];
            num += a * b;
            e1 += a * a;
            e2 += b * b;
        }
        const double energy = e1 * e2;
        if (energy > 1e-16)
            best = std::max(best, num / std::sqrt(energy));
    }
    return best;
}

} // namespace velmora
