#pragma once

#include "plugin/LevelFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::plugin
{

// One chart sample, appended by the link worker about every 100 ms.
struct HistoryPoint
{
    double timeMs = 0.0;
    float liveDb = static_cast<float>(kNoLevelDb);
    float referenceDb = static_cast<float>(kNoLevelDb);
    bool liveActive = false;
    bool referenceActive = false;
};

// Ring of the last 620 chart samples (at least 61.9 s) with the count of restarts.
// Plain data: the owner guards it (historyLock).
class LevelHistory
{
public:
    static constexpr std::size_t kCapacity = 620;

    void append(const HistoryPoint& point) noexcept;
    // Empties the chart and counts a restart; the old points stay in the ring, no longer valid.
    void clear() noexcept;
    // The valid points, oldest first; allocates once.
    std::vector<HistoryPoint> validPoints() const;

    std::int64_t getPlotGeneration() const noexcept { return plotGeneration; }
    std::size_t size() const noexcept { return historyCount; }

private:
    std::array<HistoryPoint, kCapacity> ring {};
    std::size_t historyHead = 0;
    std::size_t historyCount = 0;
    std::int64_t plotGeneration = 0; // 64 bits: never overflows, however often the chart restarts
};

} // namespace velmora::plugin
