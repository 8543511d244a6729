#pragma once

#include "player/InstanceFinder.h"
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

// How long the host tool may take to start and load the bundle (Wine starts slowly).
inline constexpr int kHostStartupMs = kHostUnderWine ? 10'000 : 2'500;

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
inline std::optional<player::FoundInstance> waitForInstance(int timeoutMs)
{
    player::PlayerLink link;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    do
    {
        if (const auto found = player::discoverInstances(link, 200); ! found.empty())
            return found.front();
    } while (juce::Time::getMillisecondCounter() < deadline);
    return std::nullopt;
}

} // namespace velmora::test
