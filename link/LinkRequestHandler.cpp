/*
 * Routes each parsed datagram by its type to the live chart, the measurement or a reply. A client
 * is its id together with its sender port, for the session as for the lease. Where a request can
 * be refused, the checks run in a fixed order and the first that applies gives the reply. The
 * session changes only through its transitions, and the status is published after one that took
 * effect.
 */
#include "link/LinkRequestHandler.h"

#include "link/StatusDocument.h"

namespace velmora::link
{
namespace
{
// Inclusive: an active level at -65.0 dB counts as voiced; one at -65.1 still joins the frames,
// but unvoiced.
constexpr double kVoicedReferenceDb = -65.0;
} // namespace

LinkRequestHandler::LinkRequestHandler(const LinkContext& contextToUse)
    : context(contextToUse), replies(contextToUse.replies, contextToUse.instanceId)
{
}

void LinkRequestHandler::handleLinkMessage(const juce::var& message, int senderPort, double nowMs)
{
    const auto envelope = parseEnvelope(message);
    if (! envelope)
        return;

    // Must come before the instance check, which would drop a "discover" that carries no
    // instanceId.
    if (envelope->type == messageType::discover)
    {
        replies.sendToClient(asHello(buildStatusDocument()), senderPort);
        return;
    }

    if (envelope->instanceId != context.instanceId)
        return;

    // parseEnvelope gives nothing unless the value is an object, so the pointer is not null here.
    const auto& object = *message.getDynamicObject();
    if (envelope->type == messageType::monitor)
    {
        if (const auto level = parseMonitorLevel(object))
            handleMonitor(*level, senderPort, nowMs);
    }
    else if (envelope->type == messageType::start)
        handleStart(parseStartRequest(object), senderPort, nowMs);
    else
        handleSessionMessage(envelope->type, object, senderPort, nowMs);
}

void LinkRequestHandler::handleMonitor(const MonitorLevel& level, int senderPort, double nowMs)
{
    if (measurement.isMeasuring() && ! isCurrentClient(level.clientId, senderPort))
        return; // during a measurement only the measuring client feeds the chart

    if (monitorLease.isHolder(level.clientId, senderPort))
    {
        // A repeated or older seq returns before lastContactMs is renewed, so it does not prolong
        // the lease. This holds for the same client even after its lease has lapsed: with lastSeq
        // 7, 7 is dropped and 8 taken.
        if (monitorLease.lastSeq >= level.seq)
            return;
    }
    else
    {
        // With the last contact at 10000 ms, another client is ignored up to 11499 and may take
        // over from 11500.
        if (monitorLease.isHeld(nowMs))
            return;
        context.shared.chart.clear(); // a new player takes the chart over
    }

    monitorLease.clientId = level.clientId;
    monitorLease.clientPort = senderPort;
    monitorLease.lastContactMs = nowMs;
    monitorLease.lastSeq = level.seq;

    // Dated back by its age: a level arriving at 5000 ms with an age of 120 belongs at 4880.
    context.shared.chart.updateReferenceDisplay(level.rmsDb, level.playing, nowMs - level.ageMs, level.songId, level.revision);

    if (! measurement.isMeasuring())
        return;
    // Judged by what the chart holds after the update, not by the message. When the song has
    // changed and playback has stopped as well, the error is "context_changed".
    const auto& display = context.shared.chart.display();
    if (display.displaySongId != measurement.songId || display.displayRevision != measurement.revision)
        setSessionError(texts::contextChangedByMonitor);
    else if (! display.referencePlaying)
        setSessionError(texts::playbackStoppedByMonitor);
}

// The order of the checks decides which refusal a player sees: a new "start" with a bad curve gets
// "busy" while a measurement runs, and "invalid_curve" only when none does.
void LinkRequestHandler::handleStart(ParsedStart parsed, int senderPort, double nowMs)
{
    if (parsed.identifiersRefusal != nullptr)
        return replies.sendError(*parsed.identifiersRefusal, senderPort);

    auto& request = parsed.request;
    // Matches a finished measurement too, since its id stays until the next start; measuring again
    // therefore takes a new sessionId.
    if (request.sessionId == measurement.sessionId)
    {
        // A repeated "start" of the same measurement only reads the status.
        if (isCurrentClient(request.clientId, senderPort))
            replies.sendToClient(buildStatusDocument(), senderPort);
        else
            replies.sendError(texts::sessionConflict, senderPort);
        return;
    }

    if (measurement.isMeasuring())
        return replies.sendError(texts::busy, senderPort);

    if (parsed.settingsRefusal != nullptr)
        return replies.sendError(*parsed.settingsRefusal, senderPort);

    // A free lease lets any client start, a held one only its holder. Starting does not itself
    // take the lease.
    if (monitorLease.isHeld(nowMs) && ! monitorLease.isHolder(request.clientId, senderPort))
        return replies.sendError(texts::monitorBusy, senderPort);

    // The request is moved from here, so anything after this line has to read the session instead.
    start(measurement, std::move(request), senderPort, startConditions(nowMs));
    publishStatus();
    replies.sendToClient(buildStatusDocument(), senderPort);
}

StartConditions LinkRequestHandler::startConditions(double nowMs) const
{
    return { nowMs, context.shared.frames.getOverrunCount(), static_cast<double>(context.parameters.gateDb.load()),
             static_cast<double>(context.parameters.pathOffsetDb.load()) };
}

// The address is checked before the type, so a mismatched "reference" or unknown type also gets
// "session_mismatch". With a matching address an unknown type goes unanswered, and "poll" still
// works after the measurement has ended.
void LinkRequestHandler::handleSessionMessage(const juce::String& type, const juce::DynamicObject& m, int senderPort, double nowMs)
{
    const auto address = parseSessionAddress(m);
    if (address.sessionId != measurement.sessionId || ! isCurrentClient(address.clientId, senderPort))
        return replies.sendError(texts::sessionMismatch, senderPort);

    if (type == messageType::poll)
        return replies.sendToClient(buildStatusDocument(), senderPort);

    if (type == messageType::cancel)
    {
        // False when nothing was running: a repeated "cancel" publishes nothing, but still gets
        // the status.
        if (cancel(measurement, texts::cancelledByPlayer))
            publishStatus();
        return replies.sendToClient(buildStatusDocument(), senderPort);
    }

    if (type == messageType::reference && measurement.isMeasuring())
        handleReference(parseReferenceLevel(m), nowMs);
}

// Never answered: a reference level either joins the measurement, ends it, or is dropped.
void LinkRequestHandler::handleReference(const ParsedReference& reference, double nowMs)
{
    const auto& level = reference.level;
    // Comes before the checks that can end the measurement, so that a delayed datagram with an old
    // seq cannot do so.
    if (! reference.hasSeq || measurement.lastReferenceSeq >= level.seq)
        return;

    if (level.songId != measurement.songId || level.revision != measurement.revision)
        return setSessionError(texts::contextChangedByReference);

    if (! reference.playing)
        return setSessionError(texts::playbackStoppedByReference);

    // Returns before takeReference, so the seq is not recorded and a valid level may still use it.
    if (! reference.hasLevel)
        return;

    const double timeMs = nowMs - level.ageMs;
    const bool voiced = level.active && level.rmsDb >= kVoicedReferenceDb;
    // With the last level dated 9900 ms, one arriving at 10000 with an age of 150 is dated 9850:
    // takeReference refuses it, and the chart is left alone.
    if (takeReference(measurement, level.seq, { timeMs, level.rmsDb, 0.0, voiced }))
        context.shared.chart.updateReferenceDisplay(level.rmsDb, true, timeMs, measurement.songId, measurement.revision);
}

bool LinkRequestHandler::isCurrentClient(const juce::String& clientId, int senderPort) const
{
    return clientId == measurement.clientId && senderPort == measurement.clientPort;
}

juce::var LinkRequestHandler::buildStatusDocument() const
{
    const auto& live = context.shared.live;
    // The qualifier picks the free function; the bare name would find this member.
    return link::buildStatusDocument({ context.instanceId, live.port.load(), measurement, live.reportedDb(),
                                       live.reportedVoiced(), context.shared.chart.display(),
                                       context.shared.chart.plotGeneration(), context.clock.nowMs() });
}

void LinkRequestHandler::publishStatus()
{
    context.shared.status.store(buildStatusDocument());
}

void LinkRequestHandler::setSessionError(const CodedMessage& error)
{
    // False once a measurement has ended, so a late failure neither replaces its outcome nor
    // publishes.
    if (fail(measurement, error))
        publishStatus();
}

} // namespace velmora::link
