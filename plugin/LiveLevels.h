#pragma once

#include "plugin/LevelFrame.h"

#include <atomic>

namespace velmora::plugin
{

// Values that cross threads one at a time, each a lock-free atomic.
struct LiveLevels
{
    // Audio thread, wait-free: publishes a completed frame (stamp, level, voiced flag, in this
    // order, each a sequentially consistent exchange).
    void publish(const LevelFrame& frame) noexcept
    {
        lastFrameStampMs.exchange(frame.timeMs);
        liveDb.exchange(static_cast<float>(frame.rmsDb));
        liveVoiced.exchange(frame.voiced);
    }

    // Link worker: the frame stamped `judgedStampMs` was found more than 500 ms old. While it
    // is still the newest frame, the live level reads as none; a newer frame reads as itself.
    // Nothing the audio thread writes is overwritten, so a frame it publishes between the
    // worker's look at the stamp and this call is never blanked.
    void markStale(double judgedStampMs) noexcept
    {
        staleFrameStampMs = judgedStampMs;
        audioRunning.exchange(false);
    }

    // Link worker: the live level and voiced flag as the status and the chart report them.
    float reportedDb() const noexcept { return isStale() ? static_cast<float>(kNoLevelDb) : liveDb.load(); }
    bool reportedVoiced() const noexcept { return ! isStale() && liveVoiced.load(); }

    // Written by the audio thread with each frame (publish); read by the link worker.
    std::atomic<float> liveDb { static_cast<float>(kNoLevelDb) };
    // Same writer and reader as liveDb.
    std::atomic<bool> liveVoiced { false };
    // Set by the audio thread in every block with a channel (store); cleared by exchange in
    // prepareToPlay/releaseResources (host thread) and by the worker's stale reset. The last
    // store wins.
    std::atomic<bool> audioRunning { false };
    // Written by the audio thread with each frame (publish); read by the worker.
    std::atomic<double> lastFrameStampMs { 0.0 };
    // Set by the editor's cancel button (exchange to true), consumed by the worker (exchange to
    // false), so one press acts at most once.
    std::atomic<bool> cancelRequested { false };
    // Written once by the worker when the socket binds; read by the status builder.
    std::atomic<int> port { 0 };

private:
    bool isStale() const noexcept { return lastFrameStampMs.load() == staleFrameStampMs; }

    // Link worker only: the stamp of the newest frame when it was last found stale.
    double staleFrameStampMs = -1.0;

    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<double>::is_always_lock_free);
    static_assert(std::atomic<int>::is_always_lock_free);
};

} // namespace velmora::plugin
