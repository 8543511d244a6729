#include "PlayerSession.h"

namespace velmora::player
{
namespace
{
constexpr int kStartDelayMs = 200;

WindowLevel levelOf(const ReferenceTrack& track, std::size_t window, double ageMs)
{
    return { static_cast<double>(window + 1), track.levelDb(window), ageMs, track.isActive(window), true };
}
} // namespace

void PlayerSession::sendMonitor(std::size_t window, double ageMs)
{
    link.send(monitorMessage(identity, levelOf(*track, window, ageMs)), instance.port);
}

void PlayerSession::sendReference(std::size_t window, double ageMs)
{
    link.send(referenceMessage(identity, levelOf(*track, window, ageMs)), instance.port);
}

std::unique_ptr<PlayerSession> openPlayerSession(const SongOptions& options, juce::String& error)
{
    const auto wavFile = juce::File::getCurrentWorkingDirectory().getChildFile(options.wav);
    const auto vocal = openWavFile(wavFile, error);
    if (vocal == nullptr)
        return nullptr;

    auto session = std::make_unique<PlayerSession>();
    if (! session->link.isBound())
    {
        error = PlayerLink::describeUnbound();
        return nullptr;
    }
    const auto chosen = chooseInstance(discoverInstances(session->link), options.instanceId, options.port, error);
    if (! chosen)
        return nullptr;

    session->instance = *chosen;
    session->identity = { chosen->instanceId, options.clientId,
                          options.songId.empty() ? wavFile.getFileNameWithoutExtension() : juce::String(options.songId),
                          options.revision, juce::Uuid().toString() };
    session->track = std::make_unique<ReferenceTrack>(*vocal);
    const auto startAt = options.startAtEpochMs;
    session->clock = std::make_unique<SongClock>(startAt > 0 ? startAt : juce::Time::currentTimeMillis() + kStartDelayMs);
    return session;
}

} // namespace velmora::player
