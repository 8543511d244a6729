#pragma once

namespace velmora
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

} // namespace velmora
