#pragma once

#include "link/MeasurementSession.h"

namespace velmora
{

// A live frame belongs to the measurement when it completed between 100 ms after the start and
// the deadline, both included.
bool isInsideMeasurementWindow(const MeasurementSession& session, double frameTimeMs);

// Adds a live frame to the measurement and its running sums.
void takeLiveFrame(MeasurementSession& session, const LevelFrame& frame);

// The failure a running measurement shows on this turn, or nullptr: a setting moved by more
// than one 0.01 dB step, then frames dropped by the queue.
const link::CodedMessage* watchFailure(const MeasurementSession& session, double gateDb, double pathOffsetDb,
                                       int overrunCount);

// True once the measurement's time is up.
bool isTimeUp(const MeasurementSession& session, double nowMs);

// The first completion test that fails, in order, or nullptr when a recommendation can be made.
const link::CodedMessage* completionFailure(const MeasurementSession& session, double nowMs);

} // namespace velmora
