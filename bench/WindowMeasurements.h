#pragma once

#include "SystemMeasurements.h"

namespace velmora::bench
{

// What the window costs the message thread per timer tick, painting included, as a host's
// window repaints what it marks: with nothing new (no audio, no player) and while both curves
// scroll during a measurement; and a whole-window paint, as when the window is uncovered.
// Median and worst CPU time over `ticks` ticks.
std::vector<Figure> editorPaint(int ticks);

// The message thread's CPU, as a share of one core, with a window on the display for `seconds`
// (best of `rounds`): a window of the same size that only idles, and Velmora's window above it,
// idle and while both curves scroll in real time. Nothing when there is no display.
std::vector<Figure> windowCpu(double seconds, int rounds);

} // namespace velmora::bench
