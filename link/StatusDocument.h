#pragma once

#include "link/LinkProtocol.h"
#include "link/MeasurementSession.h"
#include "plugin/ChartState.h"

namespace velmora::link
{

// What a status document reports, gathered by its builder on the link worker.
struct StatusInputs
{
    const juce::String& instanceId;
    int port;
    const MeasurementSession& session;
    float liveDb;
    bool liveVoiced;
    const plugin::ReferenceDisplay& display;
    juce::int64 plotGeneration;
    double nowMs;
};

// The 29-field status document, in its fixed order, "type" "status".
juce::var buildStatusDocument(const StatusInputs& inputs);

// The same document as the answer to "discover": "type" "hello", still fourth.
juce::var asHello(juce::var statusDocument);

// The answer to a rejected request: "v", "type" "error", "instanceId", "code", "message".
juce::var buildErrorReply(const juce::String& instanceId, const CodedMessage& error);

// "elapsedSeconds": time since the start while measuring (0..duration), the duration when
// complete, else 0.
double elapsedSeconds(const MeasurementSession& session, double nowMs);

} // namespace velmora::link
