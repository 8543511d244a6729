#include "PlayerMessages.h"

#include "link/LinkKeys.h"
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
    message->setProperty(link::keys::v, kProtocolVersion);
    message->setProperty(link::keys::type, type);
    message->setProperty(link::keys::instanceId, instanceId);
    return message;
}

juce::var sessionMessage(const char* type, const PlayerIdentity& who)
{
    auto* message = envelope(type, who.instanceId);
    message->setProperty(link::keys::sessionId, who.sessionId);
    message->setProperty(link::keys::clientId, who.clientId);
    return message;
}
} // namespace

juce::var discoverMessage()
{
    auto* message = new juce::DynamicObject();
    message->setProperty(link::keys::v, kProtocolVersion);
    message->setProperty(link::keys::type, "discover");
    return message;
}

juce::var monitorMessage(const PlayerIdentity& who, const ReferenceLevel& level)
{
    auto* message = envelope("monitor", who.instanceId);
    message->setProperty(link::keys::clientId, who.clientId);
    message->setProperty(link::keys::songId, who.songId);
    message->setProperty(link::keys::revision, who.revision);
    message->setProperty(link::keys::seq, level.seq);
    message->setProperty(link::keys::rmsDb, level.rmsDb);
    message->setProperty(link::keys::ageMs, level.ageMs);
    message->setProperty(link::keys::playing, level.playing);
    message->setProperty(link::keys::referenceMetric, kReferenceMetric);
    return message;
}

juce::var startMessage(const PlayerIdentity& who, const juce::Array<juce::var>& gainCurve, double currentPercent,
                       double durationSeconds)
{
    auto message = sessionMessage("start", who);
    auto* fields = message.getDynamicObject();
    fields->setProperty(link::keys::songId, who.songId);
    fields->setProperty(link::keys::revision, who.revision);
    fields->setProperty(link::keys::gainCurve, gainCurve);
    fields->setProperty(link::keys::currentPercent, currentPercent);
    fields->setProperty(link::keys::durationSeconds, durationSeconds);
    fields->setProperty(link::keys::playing, true);
    fields->setProperty(link::keys::referenceMetric, kReferenceMetric);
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
    fields->setProperty(link::keys::seq, level.seq);
    fields->setProperty(link::keys::songId, who.songId);
    fields->setProperty(link::keys::revision, who.revision);
    fields->setProperty(link::keys::playing, level.playing);
    fields->setProperty(link::keys::rmsDb, level.rmsDb);
    fields->setProperty(link::keys::active, level.active);
    fields->setProperty(link::keys::ageMs, level.ageMs);
    return message;
}

} // namespace velmora::player
