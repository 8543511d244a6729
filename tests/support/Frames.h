#pragma once

#include "plugin/LevelFrame.h"

#include <functional>
#include <vector>

namespace velmora::test
{

// `count` voiced frames 100 ms apart from `startMs`, with the level of each from `levelAt`.
inline std::vector<plugin::LevelFrame> framesEvery100Ms(std::size_t count, double startMs,
                                                const std::function<double(std::size_t)>& levelAt,
                                                const std::function<bool(std::size_t)>& voicedAt = [](std::size_t) { return true; })
{
    std::vector<plugin::LevelFrame> frames;
    for (std::size_t i = 0; i < count; ++i)
        frames.push_back({ startMs + 100.0 * static_cast<double>(i), levelAt(i), 0.0, voicedAt(i) });
    return frames;
}

inline std::function<double(std::size_t)> constantLevel(double db)
{
    return [db](std::size_t) { return db; };
}

} // namespace velmora::test
