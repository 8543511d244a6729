#include "link/LinkRequestHandler.h"

#include "link/GainCurveRules.h"
#include "link/LinkKeys.h"
#include "link/StatusDocument.h"
#include "link/ValueChecks.h"

namespace velmora::link
{
namespace
{
constexpr double kVoicedReferenceDb = -65.0;

juce::var field(const juce::DynamicObject& message, const juce::Identifier& name)
{
    return message.getProperty(name);
}

juce::String text(const juce::DynamicObject& message, const juce::Identifier& name)
{
    return field(message, name).toString();
}

double number(const juce::DynamicObject& message, const juce::Identifier& name)
{
    return static_cast<double>(field(message, name));
}

bool inRange(const juce::DynamicObject& message, const juce::Identifier& name, double lo, double hi)
{
    return isNumberInRange(field(message, name), lo, hi);
}

bool isTrue(const juce::DynamicObject& message, const juce::Identifier& name)
{
    const auto value = field(message, name);
    return isBoolean(value) && static_cast<bool>(value);
}

bool hasReferenceMetric(const juce::DynamicObject& message)
{
    return text(message, keys::referenceMetric) == kReferenceMetric;
}

bool isValidMonitor(const juce::DynamicObject& m)
{
    return isValidIdentifier(field(m, keys::clientId)) && isValidIdentifier(field(m, keys::songId))
        && isValidIdentifier(field(m, keys::revision)) && inRange(m, keys::seq, 0.0, kMaxSeq)
        && inRange(m, keys::rmsDb, -120.0, 24.0) && inRange(m, keys::ageMs, 0.0, 250.0)
        && isBoolean(field(m, keys::playing)) && hasReferenceMetric(m);
}

bool hasValidStartIdentifiers(const juce::DynamicObject& m)
{
    return isValidIdentifier(field(m, keys::sessionId)) && isValidIdentifier(field(m, keys::songId))
        && isValidIdentifier(field(m, keys::revision)) && isValidIdentifier(field(m, keys::clientId));
}

bool hasValidStartSettings(const juce::DynamicObject& m, const GainCurve& curve)
{
    return isUsableCurve(curve) && inRange(m, keys::currentPercent, 0.0, 100.0)
        && inRange(m, keys::durationSeconds, kShortestMeasurementSeconds, kLongestMeasurementSeconds) && isTrue(m, keys::playing) && hasReferenceMetric(m);
}
} // namespace

LinkRequestHandler::LinkRequestHandler(const LinkContext& contextToUse)
    : context(contextToUse), replies(contextToUse.replies, contextToUse.instanceId)
{
}

void LinkRequestHandler::handleLinkMessage(const juce::var& message, int senderPort, double nowMs)
{
    const auto* object = message.getDynamicObject();
    if (object == nullptr || ! isNumberInRange(field(*object, keys::v), kProtocolVersion, kProtocolVersion))
        return;

    const auto type = text(*object, keys::type);
    if (type == "discover")
    {
        replies.sendToClient(asHello(buildStatusDocument()), senderPort);
        return;
    }

    if (text(*object, keys::instanceId) != context.instanceId)
        return;

    if (type == "monitor")
        handleMonitor(*object, senderPort, nowMs);
    else if (type == "start")
        handleStart(*object, senderPort, nowMs);
    else
        handleSessionMessage(type, *object, senderPort, nowMs);
}

void LinkRequestHandler::handleMonitor(const juce::DynamicObject& m, int senderPort, double nowMs)
{
    if (! isValidMonitor(m))
        return;

    const auto clientId = text(m, keys::clientId);
    const double seq = number(m, keys::seq);
    if (measurement.isMeasuring() && ! isCurrentClient(clientId, senderPort))
        return; // during a measurement only the measuring client feeds the chart

    if (monitorLease.isHolder(clientId, senderPort))
    {
        if (monitorLease.lastSeq >= seq)
            return;
    }
    else
    {
        if (monitorLease.isHeld(nowMs))
            return;
        context.shared.chart.clear(); // a new player takes the chart over
    }

    monitorLease.clientId = clientId;
    monitorLease.clientPort = senderPort;
    monitorLease.lastContactMs = nowMs;
    monitorLease.lastSeq = seq;

    context.shared.chart.updateReferenceDisplay(number(m, keys::rmsDb), static_cast<bool>(field(m, keys::playing)),
                                                nowMs - number(m, keys::ageMs), text(m, keys::songId), text(m, keys::revision));

    if (! measurement.isMeasuring())
        return;
    const auto& display = context.shared.chart.display();
    if (display.displaySongId != measurement.songId || display.displayRevision != measurement.revision)
        setSessionError(texts::contextChangedByMonitor);
    else if (! display.referencePlaying)
        setSessionError(texts::playbackStoppedByMonitor);
}

void LinkRequestHandler::handleStart(const juce::DynamicObject& m, int senderPort, double nowMs)
{
    if (! hasValidStartIdentifiers(m))
        return replies.sendError(texts::invalidIdentifiers, senderPort);

    const auto clientId = text(m, keys::clientId);
    if (text(m, keys::sessionId) == measurement.sessionId)
    {
        // A repeated "start" of the same measurement only reads the status.
        if (isCurrentClient(clientId, senderPort))
            replies.sendToClient(buildStatusDocument(), senderPort);
        else
            replies.sendError(texts::sessionConflict, senderPort);
        return;
    }

    if (measurement.isMeasuring())
        return replies.sendError(texts::busy, senderPort);

    GainCurve curve;
    if (const auto* elements = field(m, keys::gainCurve).getArray())
    {
        curve.reserve(static_cast<std::size_t>(elements->size()));
        for (const auto& element : *elements)
        {
            if (! isValidCurveElement(element))
                return replies.sendError(texts::invalidCurve, senderPort);
            curve.push_back(static_cast<double>(element));
        }
    }

    if (! hasValidStartSettings(m, curve))
        return replies.sendError(texts::invalidStart, senderPort);

    if (monitorLease.isHeld(nowMs) && ! monitorLease.isHolder(clientId, senderPort))
        return replies.sendError(texts::monitorBusy, senderPort);

    accept(m, std::move(curve), senderPort, nowMs);
    publishStatus();
    replies.sendToClient(buildStatusDocument(), senderPort);
}

void LinkRequestHandler::accept(const juce::DynamicObject& m, GainCurve curve, int senderPort, double nowMs)
{
    auto& s = measurement;
    s.sessionId = text(m, keys::sessionId);
    s.songId = text(m, keys::songId);
    s.revision = text(m, keys::revision);
    s.clientId = text(m, keys::clientId);
    s.clientPort = senderPort;
    s.gainCurve = std::move(curve);
    s.currentPercent = number(m, keys::currentPercent);
    s.durationSeconds = number(m, keys::durationSeconds);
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
    if (text(m, keys::sessionId) != measurement.sessionId || ! isCurrentClient(text(m, keys::clientId), senderPort))
        return replies.sendError(texts::sessionMismatch, senderPort);

    if (type == "poll")
        return replies.sendToClient(buildStatusDocument(), senderPort);

    if (type == "cancel")
    {
        if (measurement.isMeasuring())
        {
            measurement.setState(state::cancelled, texts::cancelledByPlayer);
            measurement.result = juce::var();
            publishStatus();
        }
        return replies.sendToClient(buildStatusDocument(), senderPort);
    }

    if (type == "reference")
        handleReference(m, nowMs);
}

// Never answered: a reference level either joins the measurement, ends it, or is dropped.
void LinkRequestHandler::handleReference(const juce::DynamicObject& m, double nowMs)
{
    auto& s = measurement;
    if (! s.isMeasuring())
        return;

    if (! inRange(m, keys::seq, 0.0, kMaxSeq) || s.lastReferenceSeq >= number(m, keys::seq))
        return;

    if (text(m, keys::songId) != s.songId || text(m, keys::revision) != s.revision)
        return setSessionError(texts::contextChangedByReference);

    if (! isTrue(m, keys::playing))
        return setSessionError(texts::playbackStoppedByReference);

    if (! inRange(m, keys::rmsDb, -120.0, 24.0) || ! isBoolean(field(m, keys::active)) || ! inRange(m, keys::ageMs, 0.0, 250.0))
        return;

    s.lastReferenceSeq = number(m, keys::seq);

    const double timeMs = nowMs - number(m, keys::ageMs);
    if (s.lastReferenceTimeMs >= timeMs)
        return; // the seq stays recorded
    s.lastReferenceTimeMs = timeMs;

    const double rmsDb = number(m, keys::rmsDb);
    const bool voiced = static_cast<bool>(field(m, keys::active)) && rmsDb >= kVoicedReferenceDb;
    if (s.startMs <= timeMs && timeMs <= s.startMs + s.durationSeconds * 1000.0)
    {
        s.referenceFrames.push_back({ timeMs, rmsDb, 0.0, voiced });
        if (voiced)
            s.referenceVoicedSeconds += 0.1;
    }

    context.shared.chart.updateReferenceDisplay(rmsDb, true, timeMs, s.songId, s.revision);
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
