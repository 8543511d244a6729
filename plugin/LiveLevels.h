#pragma once

#include "plugin/LevelFrame.h"

#include <atomic>

namespace velmora
{

// Values that cross threads one at a time, each a lock-free atomic.
struct LiveLevels
{
    // Written by the audio thread with each frame (exchange), reset by the link worker after
    // 500 ms without a frame; read by the worker for the status and the chart.
    std::atomic<float> liveDb { static_cast<float>(kNoLevelDb) };
    // Same writers and reader as liveDb.
    std::atomic<bool> liveVoiced { false };
    // Set by the audio thread in every block with a channel (store); cleared by exchange in
    // prepareToPlay/releaseResources (host thread) and by the worker's stale reset. The last
    // store wins.
    std::atomic<bool> audioRunning { false };
    // Written by the audio thread with each frame (exchange); read by the worker.
    std::atomic<double> lastFrameStampMs { 0.0 };
    // Set by the editor's cancel button (exchange to true), consumed by the worker (exchange to
    // false), so one press acts at most once.
    std::atomic<bool> cancelRequested { false };
    // Written once by the worker when the socket binds; read by the status builder.
    std::atomic<int> port { 0 };

    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<double>::is_always_lock_free);
    static_assert(std::atomic<int>::is_always_lock_free);
};

} // namespace velmora
