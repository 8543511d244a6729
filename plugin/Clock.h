#pragma once

#include <atomic>

namespace velmora::plugin
{

// The one time base of the plug-in: milliseconds on the high-resolution counter. Frame stamps,
// datagram arrival times, chart points and status documents all read it through a Clock, so
// tests can substitute a clock they move by hand.
class Clock
{
public:
    virtual ~Clock() = default;

    // Any thread, wait-free.
    virtual double nowMs() const noexcept = 0;
};

// juce::Time::getMillisecondCounterHiRes(): monotonic, one vDSO call, safe on the audio thread.
class SystemClock final : public Clock
{
public:
    double nowMs() const noexcept override;

    static const Clock& instance() noexcept;
};

// A clock moved by hand, for tests and tools that stage the plug-in's time. Wait-free; any
// thread may read it while one thread moves it.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(double startMs = 1'000'000.0) : now(startMs) {}

    double nowMs() const noexcept override { return now.load(); }
    void set(double ms) noexcept { now.store(ms); }
    void advance(double ms) noexcept { now.store(now.load() + ms); }

private:
    std::atomic<double> now;
    static_assert(std::atomic<double>::is_always_lock_free);
};

} // namespace velmora::plugin
