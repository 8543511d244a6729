#include "plugin/LevelHistory.h"

#include <algorithm>

namespace velmora::plugin
{

void LevelHistory::append(const HistoryPoint& point) noexcept
{
    ring[historyHead] = point;
    historyHead = (historyHead + 1) % kCapacity;
    historyCount = std::min(historyCount + 1, kCapacity);
}

void LevelHistory::clear() noexcept
{
    ++plotGeneration;
    historyHead = 0;
    historyCount = 0;
}

std::vector<HistoryPoint> LevelHistory::validPoints() const
{
    std::vector<HistoryPoint> points;
    points.reserve(historyCount);
    for (std::size_t i = 0; i < historyCount; ++i)
        points.push_back(ring[(historyHead + kCapacity - historyCount + i) % kCapacity]);
    return points;
}

} // namespace velmora::plugin
