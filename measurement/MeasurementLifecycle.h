#pragma once

#include "link/MeasurementSession.h"

namespace velmora::measurement
{

// A live frame belongs to the measurement when it completed between 100 ms after the start and
// the deadline, both included.
bool isInsideMeasurementWindow(const link::MeasurementSession& session, double frameTimeMs);

// Adds a live frame to the measurement and its running sums.
void takeLiveFrame(link::MeasurementSession& session, const plugin::LevelFrame& frame);

// The failure a running measurement shows on this turn, or nullptr: a setting moved by more
// than one 0.01 dB step, then frames dropped by the queue.
const link::CodedMessage* watchFailure(const link::MeasurementSession& session, double gateDb, double pathOffsetDb,
                                       int overrunCount);

// True once the measurement's time is up.
bool isTimeUp(const link::MeasurementSession& session, double nowMs);

// The first completion test that fails, in order, or nullptr when a recommendation can be made.
const link::CodedMessage* completionFailure(const link::MeasurementSession& session, double nowMs);

} // namespace velmora::measurement
