/*
 * Carries data between the socket, the state shared with the plugin and the session held by the
 * request handler. After bindPort, receive passes datagrams to the handler, and advance moves
 * queued level frames into the session and checks whether it has failed or run its time. A
 * measurement that ends in time goes through the alignment search to a recommendation. Status is
 * published on such events and also at a steady interval.
 */
#include "measurement/LinkWorker.h"

#include "link/LinkTransport.h"
#include "measurement/MeasurementLifecycle.h"
#include "measurement/Recommendation.h"

namespace velmora::measurement
{
namespace
{
constexpr double kStaleLiveMs = 500.0;
constexpr double kActiveMs = 250.0;
constexpr double kHistoryIntervalMs = 100.0;
constexpr double kPublishIntervalMs = 100.0;
// One byte over the largest payload, so an oversized datagram shows a length above the limit
// instead of seeming to just fit.
constexpr int kReceiveBufferBytes = link::kMaxPayloadBytes + 1;
} // namespace

LinkWorker::LinkWorker(link::LinkRequestHandler& handlerToUse, plugin::SharedState& sharedState, plugin::ParameterHandles handles,
                       const plugin::Clock& clockToUse)
    : handler(handlerToUse), shared(sharedState), parameters(handles), clock(clockToUse)
{
}

bool LinkWorker::bindPort(link::LinkSocket& socket)
{
    for (int port = link::kFirstPort; port <= link::kLastPort; ++port)
    {
        if (socket.bind(port, link::kLoopbackAddress))
        {
            // Stored before publishing, so that the first status can already carry the port.
            shared.live.port.exchange(port);
            handler.publishStatus();
            lastPublishMs = 0.0;
            return true;
        }
    }

    handler.setSessionError(link::texts::portUnavailable);
    return false;
}

void LinkWorker::receive(link::LinkSocket& socket)
{
    // The cap keeps a flood of datagrams from holding up advance.
    for (int i = 0; i < kMaxDatagramsPerTurn; ++i)
    {
        // The extra zeroed byte is not offered to the read, so the text stays terminated even when
        // the buffer is full.
        char buffer[kReceiveBufferBytes + 1] = {};
        juce::String senderAddress;
        int senderPort = 0, bytesRead = 0;
        const auto read = socket.readWaiting(buffer, kReceiveBufferBytes, bytesRead, senderAddress, senderPort);
        if (read != link::LinkSocket::Read::datagram)
            return; // nothing waiting, or a failed socket that the next turn tries again
        // A refused datagram still counts towards the turn's limit.
        if (! link::isAcceptableDatagram(bytesRead, senderAddress))
            continue;

        // Read anew for each message, so that handling earlier ones does not skew its arrival
        // time.
        const double arrivalMs = clock.nowMs();
        handler.handleLinkMessage(link::parseDatagram(buffer, bytesRead), senderPort, arrivalMs);
    }
}

void LinkWorker::advance(double nowMs)
{
    // The order matters: frames are drained before the time-up check, so completion works on the
    // latest ones, and a waiting cancel is handled before the measurement can complete.
    resetStaleLiveLevel(nowMs);
    drainFrames();
    consumeCancelRequest();
    watchMeasurement(nowMs);
    appendHistoryPoint(nowMs);
    republishStatus(nowMs);
}

void LinkWorker::resetStaleLiveLevel(double nowMs)
{
    const double newestStampMs = shared.live.lastFrameStampMs.load();
    // With the newest stamp at 1000, a turn at 1500 leaves the level alone and one at 1501 resets
    // it.
    if (nowMs - newestStampMs > kStaleLiveMs)
        shared.live.markStale(newestStampMs);
}

void LinkWorker::drainFrames()
{
    auto& session = handler.session();
    plugin::LevelFrame frame;
    // Drained every turn, measuring or not, so old frames do not pile up in the queue.
    while (shared.frames.pop(frame))
        link::takeLiveFrame(session, frame); // or dropped: its level already reached the live meter
}

void LinkWorker::consumeCancelRequest()
{
    // The exchange reads and clears the flag in one step. A request that finds nothing to cancel
    // is used up as well, and cannot hit a later measurement.
    if (shared.live.cancelRequested.exchange(false) && link::cancel(handler.session(), link::texts::cancelledInPlugin))
        handler.publishStatus();
}

void LinkWorker::watchMeasurement(double nowMs)
{
    const auto& session = handler.session();
    if (! session.isMeasuring())
        return;

    const auto* failure = watchFailure(session, parameters.gateDb.load(), parameters.pathOffsetDb.load(),
                                       shared.frames.getOverrunCount());
    // Failure goes first, so changed settings or an overrun noticed in the last turn still prevent
    // completion.
    if (failure != nullptr)
        handler.setSessionError(*failure);
    else if (link::isTimeUp(session, nowMs))
        completeMeasurement(nowMs);
}

void LinkWorker::completeMeasurement(double nowMs)
{
    auto& session = handler.session();
    const auto best = searchAlignment(session.liveFrames, session.referenceFrames);
    // Has to precede completionFailure, which tests the session's paired seconds.
    link::countPairs(session, best.pairCount);

    if (const auto* failure = completionFailure(session, nowMs))
        return handler.setSessionError(*failure);

    buildRecommendation(session, best);
    handler.publishStatus();
}

void LinkWorker::appendHistoryPoint(double nowMs)
{
    // Missed points are not made up: a stall of 350 ms yields one point, not three.
    if (nowMs - lastHistoryMs < kHistoryIntervalMs)
        return;

    const auto& live = shared.live;
    const auto& display = shared.chart.display();
    plugin::HistoryPoint point;
    point.timeMs = nowMs;
    point.liveDb = live.reportedDb();
    point.referenceDb = static_cast<float>(display.referenceDb);
    // Stricter than the stale limit: a stamp 300 ms old already marks the point inactive, though
    // the level is not reset until past 500 ms.
    point.liveActive = live.audioRunning.load() && nowMs - live.lastFrameStampMs.load() <= kActiveMs;
    // A time of zero counts as none; otherwise a clock still below 250 ms would make it look
    // recent.
    point.referenceActive = display.referencePlaying && display.referenceTimeMs > 0.0
                         && nowMs - display.referenceTimeMs <= kActiveMs;
    shared.chart.append(point);
    lastHistoryMs = nowMs;
}

void LinkWorker::republishStatus(double nowMs)
{
    // Publishes made on events leave lastPublishMs alone, so this interval runs independently of
    // them.
    if (nowMs - lastPublishMs < kPublishIntervalMs)
        return;
    handler.publishStatus();
    lastPublishMs = nowMs;
}

} // namespace velmora::measurement
