#pragma once

#include "link/LinkMessages.h"
#include "link/LinkReplies.h"
#include "link/MeasurementSession.h"
#include "plugin/Clock.h"
#include "plugin/SharedState.h"

namespace velmora::link
{

// What the request handler works with besides its own session and lease.
struct LinkContext
{
    const juce::String& instanceId;
    const plugin::Clock& clock;
    plugin::SharedState& shared;
    plugin::ParameterHandles parameters;
    ReplyChannel& replies;
};

// The plug-in's side of the player link: checks every datagram in its fixed order, answers,
// and keeps the measurement session and the live-chart lease. Link worker only: the session
// and the lease need no lock; the chart and the status are written under their own locks.
class LinkRequestHandler
{
public:
    explicit LinkRequestHandler(const LinkContext& context);

    // `message` is the parsed datagram (anything), `nowMs` its arrival time.
    void handleLinkMessage(const juce::var& message, int senderPort, double nowMs);

    // A new status document from the current state; "now" is read from the clock.
    juce::var buildStatusDocument() const;
    // Builds a document, then replaces the published one.
    void publishStatus();
    // Ends the running measurement (before the first, the link itself) as "error" with this
    // code and text, and publishes.
    void setSessionError(const CodedMessage& error);

    // For the link worker's transitions (link/MeasurementSession.h).
    MeasurementSession& session() noexcept { return measurement; }
    const MeasurementSession& session() const noexcept { return measurement; }
    const MonitorLease& lease() const noexcept { return monitorLease; }

private:
    void handleMonitor(const MonitorLevel& level, int senderPort, double nowMs);
    void handleStart(ParsedStart parsed, int senderPort, double nowMs);
    void handleSessionMessage(const juce::String& type, const juce::DynamicObject& message, int senderPort, double nowMs);
    void handleReference(const ParsedReference& reference, double nowMs);
    bool isCurrentClient(const juce::String& clientId, int senderPort) const;
    StartConditions startConditions(double nowMs) const;

    LinkContext context;
    LinkReplies replies;
    MeasurementSession measurement;
    MonitorLease monitorLease;
};

} // namespace velmora::link
