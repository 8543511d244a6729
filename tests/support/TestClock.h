#pragma once

#include "plugin/Clock.h"

#include <atomic>

namespace velmora::test
{

// A clock the test moves by hand; safe to read from other threads.
class TestClock final : public Clock
{
public:
    explicit TestClock(double startMs = 1'000'000.0) : now(startMs) {}

    double nowMs() const noexcept override { return now.load(); }
    void set(double ms) noexcept { now.store(ms); }
    void advance(double ms) noexcept { now.store(now.load() + ms); }

private:
    std::atomic<double> now;
};

} // namespace velmora::test
