#include "link/StatusDocument.h"

#include <algorithm>

namespace velmora::link
{

double elapsedSeconds(const MeasurementSession& session, double nowMs)
{
    if (session.state == state::complete)
        return session.durationSeconds;
    if (! session.isMeasuring())
        return 0.0;
    const double elapsed = (nowMs - session.startMs) / 1000.0;
    return elapsed < 0.0 ? 0.0 : std::min(session.durationSeconds, elapsed);
}

juce::var buildStatusDocument(const StatusInputs& in)
{
    const auto& s = in.session;
    auto* doc = new juce::DynamicObject();
    doc->setProperty("v", kProtocolVersion);
    doc->setProperty("product", kProduct);
    doc->setProperty("version", kVersion);
    doc->setProperty("type", "status");
    doc->setProperty("instanceId", in.instanceId);
    doc->setProperty("port", in.port);
    doc->setProperty("sessionId", s.sessionId);
    doc->setProperty("songId", s.songId);
    doc->setProperty("revision", s.revision);
    doc->setProperty("state", s.state);
    doc->setProperty("code", s.code);
    doc->setProperty("message", s.message);
    doc->setProperty("durationSeconds", s.durationSeconds);
    doc->setProperty("elapsedSeconds", elapsedSeconds(s, in.nowMs));
    doc->setProperty("liveVoicedSeconds", s.liveVoicedSeconds);
    doc->setProperty("referenceVoicedSeconds", s.referenceVoicedSeconds);
    doc->setProperty("pairedSeconds", s.pairedSeconds);
    doc->setProperty("audioSeconds", s.audioSeconds);
    doc->setProperty("liveDb", static_cast<double>(in.liveDb));
    doc->setProperty("voiced", in.liveVoiced);
    doc->setProperty("monitorVersion", kMonitorVersion);
    doc->setProperty("referenceConnected", in.display.isConnected(in.nowMs));
    doc->setProperty("referencePlaying", in.display.referencePlaying);
    doc->setProperty("referenceDb", in.display.referenceDb);
    doc->setProperty("displaySongId", in.display.displaySongId);
    doc->setProperty("displayRevision", in.display.displayRevision);
    doc->setProperty("plotGeneration", in.plotGeneration);
    doc->setProperty("currentPercent", s.currentPercent);
    doc->setProperty("result", s.state == state::complete ? s.result : juce::var());
    return juce::var(doc);
}

juce::var asHello(juce::var statusDocument)
{
    statusDocument.getDynamicObject()->setProperty("type", "hello");
    return statusDocument;
}

juce::var buildErrorReply(const juce::String& instanceId, const CodedMessage& error)
{
    auto* reply = new juce::DynamicObject();
    reply->setProperty("v", kProtocolVersion);
    reply->setProperty("type", "error");
    reply->setProperty("instanceId", instanceId);
    reply->setProperty("code", error.codeText());
    reply->setProperty("message", error.messageText());
    return juce::var(reply);
}

} // namespace velmora::link
