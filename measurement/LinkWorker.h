#pragma once

#include "link/LinkRequestHandler.h"
#include "link/LinkSocket.h"

namespace velmora::measurement
{

// One turn after another of the link worker thread: answer the player, keep the live level
// fresh, take frames into the measurement, watch and complete it, feed the chart and republish
// the status. Link worker thread only (tests drive the turns directly with a clock of their own).
class LinkWorker
{
public:
    static constexpr int kMaxDatagramsPerTurn = 32;
    static constexpr int kTurnMs = 10;

    LinkWorker(link::LinkRequestHandler& handler, plugin::SharedState& shared, plugin::ParameterHandles parameters, const plugin::Clock& clock);

    // Binds the first free port of the range on 127.0.0.1 with address re-use off and publishes.
    // Without a free port the status becomes "port_unavailable" and false is returned.
    bool bindPort(link::LinkSocket& socket);

    // Step 1: handles up to 32 waiting datagrams, never blocking.
    void receive(link::LinkSocket& socket);

    // Steps 2 to 8, with one clock reading for the whole turn.
    void advance(double nowMs);

private:
    void resetStaleLiveLevel(double nowMs);
    void drainFrames();
    void consumeCancelRequest();
    void watchMeasurement(double nowMs);
    void completeMeasurement(double nowMs);
    void appendHistoryPoint(double nowMs);
    void republishStatus(double nowMs);

    link::LinkRequestHandler& handler;
    plugin::SharedState& shared;
    plugin::ParameterHandles parameters;
    const plugin::Clock& clock;
    double lastHistoryMs = 0.0;
    double lastPublishMs = 0.0;
};

} // namespace velmora::measurement
