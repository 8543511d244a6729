/*
 * Lists the answering instances or streams a song's levels to one of them, and holds the flag that
 * ends a running command early. Both commands report a failed set-up through tools::reportError
 * and return its result.
 */
#include "PlayerCommands.h"

#include "PlayerSession.h"

#include "common/ToolOptions.h"

#include <iostream>

namespace velmora::player
{

std::atomic<bool>& interrupted()
{
    // One flag for the whole process, shared by the signal handler and the commands' loops.
    static std::atomic<bool> flag { false };
    return flag;
}

int runDiscover()
{
    PlayerLink link;
    if (! link.isBound())
        return tools::reportError(PlayerLink::describeUnbound());
    const auto found = discoverInstances(link);
    if (found.empty())
        return tools::reportError("no Velmora instance answered on ports 39840-39855");
    for (const auto& instance : found)
        std::cout << instance.instanceId << "  port " << instance.port << "  " << instance.state << "  " << instance.message << "\n";
    return 0;
}

int runMonitor(const SongOptions& options)
{
    juce::String error;
    const auto session = openPlayerSession(options, error);
    if (session == nullptr)
        return tools::reportError(error);
    std::cout << "streaming " << plugin::secondsOfFrames(session->track->size()) << " s of levels to " << session->instance.instanceId
              << " on port " << session->instance.port << "\n";
    // The flag is read between windows, so an interrupt takes effect after the current wait. A
    // window too late for the link gives no age and is skipped.
    for (std::size_t window = 0; window < session->track->size() && ! interrupted(); ++window)
        if (const auto ageMs = session->clock->waitForWindowEnd(window))
            session->sendMonitor(window, *ageMs);
    return 0;
}

} // namespace velmora::player
