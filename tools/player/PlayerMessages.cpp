#include "PlayerMessages.h"

namespace velmora::player
{
namespace
{
link::SessionAddress sessionOf(const PlayerIdentity& who)
{
    return { who.sessionId, who.clientId };
}
} // namespace

juce::var monitorMessage(const PlayerIdentity& who, const WindowLevel& level)
{
    return link::toMessage(who.instanceId, link::MonitorLevel { who.clientId, who.songId, who.revision, level.seq,
                                                                level.rmsDb, level.ageMs, level.playing });
}

juce::var startMessage(const PlayerIdentity& who, const link::GainCurve& gainCurve, double currentPercent,
                       double durationSeconds)
{
    return link::toMessage(who.instanceId, link::StartRequest { who.sessionId, who.songId, who.revision, who.clientId,
                                                                gainCurve, currentPercent, durationSeconds });
}

juce::var pollMessage(const PlayerIdentity& who)
{
    return link::toMessage(who.instanceId, link::messageType::poll, sessionOf(who));
}

juce::var cancelMessage(const PlayerIdentity& who)
{
    return link::toMessage(who.instanceId, link::messageType::cancel, sessionOf(who));
}

juce::var referenceMessage(const PlayerIdentity& who, const WindowLevel& level)
{
    return link::toMessage(who.instanceId, link::ReferenceLevel { sessionOf(who), who.songId, who.revision, level.seq,
                                                                  level.rmsDb, level.ageMs, level.playing, level.active });
}

} // namespace velmora::player
