#include "PlayerMessages.h"

#include "link/LinkProtocol.h"

namespace velmora::player
{
namespace
{
using link::kProtocolVersion;
using link::kReferenceMetric;

juce::DynamicObject* envelope(const char* type, const juce::String& instanceId)
{
    auto* message = new juce::DynamicObject();
    message->setProperty("v", kProtocolVersion);
    message->setProperty("type", type);
    message->setProperty("instanceId", instanceId);
    return message;
}

juce::var sessionMessage(const char* type, const PlayerIdentity& who)
{
    auto* message = envelope(type, who.instanceId);
    message->setProperty("sessionId", who.sessionId);
    message->setProperty("clientId", who.clientId);
    return message;
}
} // namespace

juce::var discoverMessage()
{
    auto* message = new juce::DynamicObject();
    message->setProperty("v", kProtocolVersion);
    message->setProperty("type", "discover");
    return message;
}

juce::var monitorMessage(const PlayerIdentity& who, const ReferenceLevel& level)
{
    auto* message = envelope("monitor", who.instanceId);
    message->setProperty("clientId", who.clientId);
    message->setProperty("songId", who.songId);
    message->setProperty("revision", who.revision);
    message->setProperty("seq", level.seq);
    message->setProperty("rmsDb", level.rmsDb);
    message->setProperty("ageMs", level.ageMs);
    message->setProperty("playing", level.playing);
    message->setProperty("referenceMetric", kReferenceMetric);
    return message;
}

juce::var startMessage(const PlayerIdentity& who, const juce::Array<juce::var>& gainCurve, double currentPercent,
                       double durationSeconds)
{
    auto message = sessionMessage("start", who);
    auto* fields = message.getDynamicObject();
    fields->setProperty("songId", who.songId);
    fields->setProperty("revision", who.revision);
    fields->setProperty("gainCurve", gainCurve);
    fields->setProperty("currentPercent", currentPercent);
    fields->setProperty("durationSeconds", durationSeconds);
    fields->setProperty("playing", true);
    fields->setProperty("referenceMetric", kReferenceMetric);
    return message;
}

juce::var pollMessage(const PlayerIdentity& who)
{
    return sessionMessage("poll", who);
}

juce::var cancelMessage(const PlayerIdentity& who)
{
    return sessionMessage("cancel", who);
}

juce::var referenceMessage(const PlayerIdentity& who, const ReferenceLevel& level)
{
    auto message = sessionMessage("reference", who);
    auto* fields = message.getDynamicObject();
    fields->setProperty("seq", level.seq);
    fields->setProperty("songId", who.songId);
    fields->setProperty("revision", who.revision);
    fields->setProperty("playing", level.playing);
    fields->setProperty("rmsDb", level.rmsDb);
    fields->setProperty("active", level.active);
    fields->setProperty("ageMs", level.ageMs);
    return message;
}

} // namespace velmora::player
