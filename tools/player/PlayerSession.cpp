#include "PlayerSession.h"

#include "common/CommandLine.h"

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

std::unique_ptr<PlayerSession> openPlayerSession(const juce::StringArray& args, juce::String& error)
{
    using tools::optionValue;
    const auto wavPath = optionValue(args, "wav");
    if (wavPath.isEmpty())
    {
        error = "--wav FILE (the separated vocal of the song) is required";
        return nullptr;
    }
    const auto vocal = readWav(juce::File::getCurrentWorkingDirectory().getChildFile(wavPath), error);
    if (! vocal)
        return nullptr;

    auto session = std::make_unique<PlayerSession>();
    const auto chosen = chooseInstance(discoverInstances(session->link), optionValue(args, "instance"),
                                       optionValue(args, "port", "0").getIntValue(), error);
    if (! chosen)
        return nullptr;

    session->instance = *chosen;
    session->identity = { chosen->instanceId, optionValue(args, "client", "velmora-reference-player"),
                          optionValue(args, "song", juce::File(wavPath).getFileNameWithoutExtension()),
                          optionValue(args, "revision", "1"), juce::Uuid().toString() };
    session->track = std::make_unique<ReferenceTrack>(*vocal);
    const auto startAt = optionValue(args, "start-at").getLargeIntValue();
    session->clock = std::make_unique<SongClock>(startAt > 0 ? startAt : juce::Time::currentTimeMillis() + kStartDelayMs);
    return session;
}

} // namespace velmora::player
