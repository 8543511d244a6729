#pragma once

#include "link/MeasurementSession.h"

// The failures a running measurement is watched for. What it takes in, and how it ends, are the
// session's own transitions (link/MeasurementSession.h).
namespace velmora::measurement
{

// The failure a running measurement shows on this turn, or nullptr: a setting moved by more
// than one 0.01 dB step, then frames dropped by the queue.
const link::CodedMessage* watchFailure(const link::MeasurementSession& session, double gateDb, double pathOffsetDb,
                                       int overrunCount);

// The first completion test that fails, in order, or nullptr when a recommendation can be made.
const link::CodedMessage* completionFailure(const link::MeasurementSession& session, double nowMs);

} // namespace velmora::measurement
