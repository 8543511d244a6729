#pragma once

#include "plugin/LevelFrame.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace velmora::plugin
{

// Single-producer (audio thread), single-consumer (link worker) ring of 256 frames, 255 usable.
// A full ring drops the new frame and counts an overrun; the counter is never reset.
class LevelFrameQueue
{
public:
    static constexpr std::size_t kSlots = 256;

    // Audio thread only. Wait-free.
    void push(const LevelFrame& frame) noexcept
    {
        const auto write = writeIndex.load(std::memory_order_relaxed);
        const auto next = (write + 1) % kSlots;
        if (next == readIndex.load(std::memory_order_acquire))
        {
            overrunCount.fetch_add(1);
            return;
        }
        slots[write] = frame;
        writeIndex.store(next, std::memory_order_release);
    }

    // Link worker only. Wait-free. False when the ring is empty.
    bool pop(LevelFrame& frame) noexcept
    {
        const auto read = readIndex.load(std::memory_order_relaxed);
        if (read == writeIndex.load(std::memory_order_acquire))
            return false;
        frame = slots[read];
        readIndex.store((read + 1) % kSlots, std::memory_order_release);
        return true;
    }

    // Any thread. Wait-free.
    std::int32_t getOverrunCount() const noexcept { return overrunCount.load(); }

private:
    std::array<LevelFrame, kSlots> slots {};
    std::atomic<std::size_t> readIndex { 0 };   // written by the worker, read by the audio thread
    std::atomic<std::size_t> writeIndex { 0 };  // written by the audio thread, read by the worker
    std::atomic<std::int32_t> overrunCount { 0 }; // incremented by the audio thread, read by the worker

    static_assert(std::atomic<std::size_t>::is_always_lock_free);
    static_assert(std::atomic<std::int32_t>::is_always_lock_free);
};

} // namespace velmora::plugin
