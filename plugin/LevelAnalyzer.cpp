#include "plugin/LevelAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace velmora::plugin
{
namespace
{
constexpr double kEnergyFloor = 1e-12; // makes -120 dBFS the lowest level
constexpr int kMinLag = 16;            // 2.0 ms at 8 kHz
constexpr int kMaxLag = 133;           // 16.625 ms at 8 kHz
} // namespace

void LevelAnalyzer::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    windowLength = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::round(newSampleRate * kFrameSeconds)));
    resetWindow();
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

namespace
{
constexpr int kLagsAtOnce = 8;

// The sums of consecutive lags side by side: the cross products and the energies of the later
// samples.
struct LagSums
{
    double num[kLagsAtOnce] {};
    double e1[kLagsAtOnce] {};
};

// Terms of a lag: every second index from the lag up to the end of the window.
int termsOf(int lag, int count) noexcept { return (count - lag + 1) / 2; }

void addTerm(LagSums& sums, int k, float a, float b) noexcept
{
    sums.num[k] += a * b;
    sums.e1[k] += a * a;
}

// The first `shared` terms of each lag, which all of them have. `LagCount` is an int, or for a
// full group a compile-time constant, so that the inner loop vectorises.
template <typename LagCount>
void sumSharedTerms(const float* x, int shared, int firstLag, LagCount lags, LagSums& sums) noexcept
{
    for (int t = 0; t < shared; ++t)
        for (int k = 0; k < lags; ++k)
            addTerm(sums, k, x[firstLag + k + 2 * t], x[2 * t]);
}

// Several consecutive lags in one pass over the window: their later samples lie side by side,
// so the sums of all lags advance together (and vectorise). Each lag's sums still add the same
// terms in the same order.
void sumLags(const float* x, int count, int firstLag, int lags, LagSums& sums) noexcept
{
    const int shared = termsOf(firstLag + lags - 1, count);
    if (lags == kLagsAtOnce)
        sumSharedTerms(x, shared, firstLag, std::integral_constant<int, kLagsAtOnce> {}, sums);
    else
        sumSharedTerms(x, shared, firstLag, lags, sums);
    for (int k = 0; k < lags; ++k)
        for (int t = shared; t < termsOf(firstLag + k, count); ++t)
            addTerm(sums, k, x[firstLag + k + 2 * t], x[2 * t]);
}
} // namespace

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

    // Every lag pairs its samples with x[0], x[2], x[4], ...: the energy of those is a running
    // sum, and each lag's is one of its prefixes.
    std::array<double, LevelAnalyzer::kDecimatedCapacity / 2 + 2> earlierEnergy {};
    for (int t = 0; 2 * t < count; ++t)
        earlierEnergy[static_cast<size_t>(t + 1)] = earlierEnergy[static_cast<size_t>(t)] + x[2 * t] * x[2 * t];

    double best = 0.0;
    const int lastLag = std::min(kMaxLag, count / 2 - 1);
    for (int firstLag = kMinLag; firstLag <= lastLag; firstLag += kLagsAtOnce)
    {
        const int lags = std::min(kLagsAtOnce, lastLag - firstLag + 1);
        LagSums sums;
        sumLags(x, count, firstLag, lags, sums);
        for (int k = 0; k < lags; ++k)
        {
            const double energy = sums.e1[k] * earlierEnergy[static_cast<size_t>(termsOf(firstLag + k, count))];
            if (energy > 1e-16)
                best = std::max(best, sums.num[k] / std::sqrt(energy));
        }
    }
    return best;
}

} // namespace velmora::plugin
