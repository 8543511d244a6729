/*
 * Finds running plug-in instances by sending a discover message to every port in the link's range
 * and gathering the replies until a deadline; chooseInstance then narrows the list to exactly one.
 * Discovery uses the full wait even after replies arrive, since the number of instances is not
 * known beforehand.
 */
#include "InstanceFinder.h"

#include "PlayerMessages.h"
#include "link/LinkProtocol.h"

namespace velmora::player
{
namespace
{
using link::kFirstPort;
using link::kLastPort;
} // namespace

std::vector<FoundInstance> discoverInstances(PlayerLink& link, int waitMs)
{
    for (int port = kFirstPort; port <= kLastPort; ++port)
        link.send(discoverMessage(), port);

    std::vector<FoundInstance> found;
    const double deadline = juce::Time::getMillisecondCounterHiRes() + waitMs;
    for (double now = juce::Time::getMillisecondCounterHiRes(); now < deadline; now = juce::Time::getMillisecondCounterHiRes())
    {
        // Waits only for the time left, so other messages cannot extend the deadline. The cast
        // would turn a remaining 0.4 ms into 0, hence the minimum of 1.
        const auto hello = link.receive(juce::jmax(1, static_cast<int>(deadline - now)));
        if (hello["type"].toString() == link::messageType::hello)
            found.push_back({ hello["instanceId"].toString(), static_cast<int>(hello["port"]), hello["state"].toString(),
                              hello["message"].toString() });
    }
    // Replies arrive in no fixed order; sorting by port makes the list repeatable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.port < b.port; });
    return found;
}

std::optional<FoundInstance> chooseInstance(const std::vector<FoundInstance>& found, const juce::String& instanceId,
                                            int port, juce::String& error)
{
    std::vector<FoundInstance> matching;
    for (const auto& instance : found)
        if ((instanceId.isEmpty() || instance.instanceId == instanceId) && (port == 0 || instance.port == port))
            matching.push_back(instance);

    if (matching.size() == 1)
        return matching.front();
    // Tested first, because an empty `found` leaves `matching` empty too and would otherwise blame
    // the options.
    if (found.empty())
        error = "no Velmora instance answered on ports 39840-39855 (is the plug-in loaded in a running host?)";
    else if (matching.empty())
        error = "no Velmora instance matches the --instance or --port given";
    else
        error = juce::String(matching.size()) + " Velmora instances answered; choose one with --instance ID or --port PORT";
    return std::nullopt;
}

} // namespace velmora::player
