/*
 * Builds the objects the link sends out: the status, its hello variant and the error reply.
 * buildStatusDocument reads one set of inputs into a new object and takes the running time from
 * elapsedSeconds; asHello then retags such a document. JUCE keeps properties in the order they
 * were first set, so the order of the setProperty calls is the order of the output.
 */
#include "link/StatusDocument.h"

#include "link/LinkKeys.h"

#include <algorithm>

namespace velmora::link
{

double elapsedSeconds(const MeasurementSession& session, double nowMs)
{
    // Tested before isMeasuring, so a finished session reports its full duration whatever the
    // clock says.
    if (session.state == state::complete)
        return session.durationSeconds;
    if (! session.isMeasuring())
        return 0.0;
    // Milliseconds to seconds: start 2000 and now 5500 give 3.5, or 3.0 if the duration is 3. A
    // reading before the start gives 0.
    const double elapsed = (nowMs - session.startMs) / 1000.0;
    return elapsed < 0.0 ? 0.0 : std::min(session.durationSeconds, elapsed);
}

juce::var buildStatusDocument(const StatusInputs& in)
{
    const auto& s = in.session;
    // Reference-counted: the var made at the return takes ownership, so an early return in between
    // would leak it.
    auto* doc = new juce::DynamicObject();
    doc->setProperty(keys::v, kProtocolVersion);
    doc->setProperty(keys::product, kProduct);
    doc->setProperty(keys::version, kVersion);
    doc->setProperty(keys::type, messageType::status);
    doc->setProperty(keys::instanceId, in.instanceId);
    doc->setProperty(keys::port, in.port);
    doc->setProperty(keys::sessionId, s.sessionId);
    doc->setProperty(keys::songId, s.songId);
    doc->setProperty(keys::revision, s.revision);
    doc->setProperty(keys::state, s.state);
    doc->setProperty(keys::code, s.code);
    doc->setProperty(keys::message, s.message);
    doc->setProperty(keys::durationSeconds, s.durationSeconds);
    doc->setProperty(keys::elapsedSeconds, elapsedSeconds(s, in.nowMs));
    doc->setProperty(keys::liveVoicedSeconds, s.liveVoicedSeconds);
    doc->setProperty(keys::referenceVoicedSeconds, s.referenceVoicedSeconds);
    doc->setProperty(keys::pairedSeconds, s.pairedSeconds);
    doc->setProperty(keys::audioSeconds, s.audioSeconds);
    doc->setProperty(keys::liveDb, static_cast<double>(in.liveDb));
    doc->setProperty(keys::voiced, in.liveVoiced);
    doc->setProperty(keys::monitorVersion, kMonitorVersion);
    doc->setProperty(keys::referenceConnected, in.display.isConnected(in.nowMs));
    doc->setProperty(keys::referencePlaying, in.display.referencePlaying);
    doc->setProperty(keys::referenceDb, in.display.referenceDb);
    doc->setProperty(keys::displaySongId, in.display.displaySongId);
    doc->setProperty(keys::displayRevision, in.display.displayRevision);
    doc->setProperty(keys::plotGeneration, in.plotGeneration);
    doc->setProperty(keys::currentPercent, s.currentPercent);
    // Outside the complete state a void var keeps the key present, written as null.
    doc->setProperty(keys::result, s.state == state::complete ? s.result : juce::var());
    return juce::var(doc);
}

juce::var asHello(juce::var statusDocument)
{
    // Setting an existing key replaces its value in place. The var shares its object, so other
    // holders of this document see the new type too.
    statusDocument.getDynamicObject()->setProperty(keys::type, messageType::hello);
    return statusDocument;
}

juce::var buildErrorReply(const juce::String& instanceId, const CodedMessage& error)
{
    auto* reply = new juce::DynamicObject();
    reply->setProperty(keys::v, kProtocolVersion);
    reply->setProperty(keys::type, messageType::error);
    reply->setProperty(keys::instanceId, instanceId);
    reply->setProperty(keys::code, error.codeText());
    reply->setProperty(keys::message, error.messageText());
    return juce::var(reply);
}

} // namespace velmora::link
