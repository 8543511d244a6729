#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

namespace velmora::bench
{

// One figure measured on the running system rather than in a benchmark loop.
struct Figure
{
    juce::String what;
    double value;
    juce::String unit;
    juce::String target;
};

// The link worker's own CPU, as a share of one core over `seconds`, idle and while measuring.
std::vector<Figure> workerCpu(double seconds);

// The link workers of 16 idle instances in one process together, as a share of one core.
std::vector<Figure> sixteenWorkersCpu(double seconds);

// Poll round trips over loopback through the real worker: median and 99th percentile.
std::vector<Figure> pollRoundTrip(int polls);

// CPU seconds a thread of this process has used so far (Linux): the scheduler's own count.
double threadCpuSeconds(const juce::String& thread);

// Wall-clock milliseconds since `start`.
double millisecondsSince(std::chrono::steady_clock::time_point start);

} // namespace velmora::bench
