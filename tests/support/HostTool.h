#pragma once

#include "player/InstanceFinder.h"
#include "support/Eventually.h"
#include "support/ToolRun.h"

#include <optional>

// The host tool and the bundle the integration tests drive: the Linux build's, or, where
// VELMORA_HOST_LAUNCHER names Wine, the Windows build's.
namespace velmora::test
{

#ifdef VELMORA_HOST_LAUNCHER
inline constexpr bool kHostUnderWine = true;
#else
inline constexpr bool kHostUnderWine = false;
#endif

// A file as the host tool names it: Wine maps the Linux root to drive Z:.
inline juce::String hostPath(const juce::File& file)
{
    return kHostUnderWine ? "Z:" + file.getFullPathName().replaceCharacter('/', '\\') : file.getFullPathName();
}

// The bundle the host tool loads: the built one, or an installed one named, as the host tool
// names it, by VELMORA_INSTALLED_BUNDLE (the package checks).
inline juce::String bundlePath()
{
    const auto installed = juce::SystemStats::getEnvironmentVariable("VELMORA_INSTALLED_BUNDLE", {});
    return installed.isNotEmpty() ? installed : hostPath(juce::File(VELMORA_BUNDLE_PATH));
}

// The command line that runs the host tool with `args`.
inline juce::StringArray hostCommand(const juce::StringArray& args)
{
    juce::StringArray command;
#ifdef VELMORA_HOST_LAUNCHER
    command.add(VELMORA_HOST_LAUNCHER);
#endif
    command.add(VELMORA_HOST_PATH);
    command.addArray(args);
    return command;
}

inline ToolRun runHost(const juce::StringArray& args)
{
    return runTool(hostCommand(args));
}

// The first plug-in instance that answers "discover" within `timeoutMs`.
inline std::optional<player::FoundInstance> waitForInstance(int timeoutMs = kPatienceMs)
{
    player::PlayerLink link;
    std::optional<player::FoundInstance> first;
    eventually([&] {
        if (const auto found = player::discoverInstances(link, 200); ! found.empty())
            first = found.front();
        return first.has_value();
    }, timeoutMs);
    return first;
}

// The host tool streaming in real time (`stream ... --realtime`): the song's start on the wall
// clock, as it prints it once the plug-in is loaded and the first block plays, for a player's
// --start-at; "" when it ended, or printed nothing of the kind in time, first.
inline juce::String playingFrom(RunningTool& host)
{
    for (auto line = host.nextLine(); line.isNotEmpty(); line = host.nextLine())
        if (line.startsWith("playing from "))
            return line.fromFirstOccurrenceOf("playing from ", false, false);
    return {};
}

} // namespace velmora::test
