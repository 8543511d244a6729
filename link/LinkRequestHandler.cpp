#include "link/LinkRequestHandler.h"

#include "link/StatusDocument.h"

namespace velmora::link
{
namespace
{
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

    if (envelope->type == messageType::discover)
    {
        replies.sendToClient(asHello(buildStatusDocument()), senderPort);
        return;
    }

    if (envelope->instanceId != context.instanceId)
        return;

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
        if (monitorLease.lastSeq >= level.seq)
            return;
    }
    else
    {
        if (monitorLease.isHeld(nowMs))
            return;
        context.shared.chart.clear(); // a new player takes the chart over
    }

    monitorLease.clientId = level.clientId;
    monitorLease.clientPort = senderPort;
    monitorLease.lastContactMs = nowMs;
    monitorLease.lastSeq = level.seq;

    context.shared.chart.updateReferenceDisplay(level.rmsDb, level.playing, nowMs - level.ageMs, level.songId, level.revision);

    if (! measurement.isMeasuring())
        return;
    const auto& display = context.shared.chart.display();
    if (display.displaySongId != measurement.songId || display.displayRevision != measurement.revision)
        setSessionError(texts::contextChangedByMonitor);
    else if (! display.referencePlaying)
        setSessionError(texts::playbackStoppedByMonitor);
}

void LinkRequestHandler::handleStart(ParsedStart start, int senderPort, double nowMs)
{
    if (start.identifiersRefusal != nullptr)
        return replies.sendError(*start.identifiersRefusal, senderPort);

    auto& request = start.request;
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

    if (start.settingsRefusal != nullptr)
        return replies.sendError(*start.settingsRefusal, senderPort);

    if (monitorLease.isHeld(nowMs) && ! monitorLease.isHolder(request.clientId, senderPort))
        return replies.sendError(texts::monitorBusy, senderPort);

    accept(std::move(request), senderPort, nowMs);
    publishStatus();
    replies.sendToClient(buildStatusDocument(), senderPort);
}

void LinkRequestHandler::accept(StartRequest request, int senderPort, double nowMs)
{
    auto& s = measurement;
    s.sessionId = request.sessionId;
    s.songId = request.songId;
    s.revision = request.revision;
    s.clientId = request.clientId;
    s.clientPort = senderPort;
    s.gainCurve = std::move(request.gainCurve);
    s.currentPercent = request.currentPercent;
    s.durationSeconds = request.durationSeconds;
    s.liveFrames.clear();
    s.referenceFrames.clear();
    s.liveVoicedSeconds = s.referenceVoicedSeconds = s.pairedSeconds = s.audioSeconds = 0.0;
    s.lastReferenceSeq = -1.0;
    s.startMs = nowMs;
    s.lastLiveFrameMs = 0.0;
    s.lastReferenceTimeMs = 0.0;
    s.clippingSeen = false;
    s.result = juce::var();
    s.overrunCountAtStart = context.shared.frames.getOverrunCount();
    s.gateDbAtStart = static_cast<double>(context.parameters.gateDb.load());
    s.pathOffsetDbAtStart = static_cast<double>(context.parameters.pathOffsetDb.load());
    s.setState(state::measuring, texts::measuring);
}

void LinkRequestHandler::handleSessionMessage(const juce::String& type, const juce::DynamicObject& m, int senderPort, double nowMs)
{
    const auto address = parseSessionAddress(m);
    if (address.sessionId != measurement.sessionId || ! isCurrentClient(address.clientId, senderPort))
        return replies.sendError(texts::sessionMismatch, senderPort);

    if (type == messageType::poll)
        return replies.sendToClient(buildStatusDocument(), senderPort);

    if (type == messageType::cancel)
    {
        if (measurement.isMeasuring())
        {
            measurement.setState(state::cancelled, texts::cancelledByPlayer);
            measurement.result = juce::var();
            publishStatus();
        }
        return replies.sendToClient(buildStatusDocument(), senderPort);
    }

    if (type == messageType::reference && measurement.isMeasuring())
        handleReference(parseReferenceLevel(m), nowMs);
}

// Never answered: a reference level either joins the measurement, ends it, or is dropped.
void LinkRequestHandler::handleReference(const ParsedReference& reference, double nowMs)
{
    auto& s = measurement;
    const auto& level = reference.level;
    if (! reference.hasSeq || s.lastReferenceSeq >= level.seq)
        return;

    if (level.songId != s.songId || level.revision != s.revision)
        return setSessionError(texts::contextChangedByReference);

    if (! reference.playing)
        return setSessionError(texts::playbackStoppedByReference);

    if (! reference.hasLevel)
        return;

    s.lastReferenceSeq = level.seq;

    const double timeMs = nowMs - level.ageMs;
    if (s.lastReferenceTimeMs >= timeMs)
        return; // the seq stays recorded
    s.lastReferenceTimeMs = timeMs;

    const bool voiced = level.active && level.rmsDb >= kVoicedReferenceDb;
    if (s.startMs <= timeMs && timeMs <= s.startMs + s.durationSeconds * 1000.0)
    {
        s.referenceFrames.push_back({ timeMs, level.rmsDb, 0.0, voiced });
        if (voiced)
            s.referenceVoicedSeconds += plugin::kFrameSeconds;
    }

    context.shared.chart.updateReferenceDisplay(level.rmsDb, true, timeMs, s.songId, s.revision);
}
bool LinkRequestHandler::isCurrentClient(const juce::String& clientId, int senderPort) const
{
    return clientId == measurement.clientId && senderPort == measurement.clientPort;
}

juce::var LinkRequestHandler::buildStatusDocument() const
{
    const auto& live = context.shared.live;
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
    measurement.setState(state::error, error);
    measurement.result = juce::var();
    publishStatus();
}

} // namespace velmora::link
