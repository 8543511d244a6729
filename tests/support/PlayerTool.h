#pragma once

#include "support/HostTool.h"

#include <cmath>

// The reference player run as a child process, and a real-time measurement of a take played by
// the host tool.
namespace velmora::test
{

inline ToolRun player(const juce::StringArray& args)
{
    return runTool(VELMORA_PLAYER_PATH, args);
}

// The status document a run printed with --json.
inline juce::var statusOf(const ToolRun& run)
{
    for (const auto& line : run.lines())
        if (line.startsWith("{"))
            return juce::JSON::parse(line);
    return {};
}

// The recommended effective gain of a complete measurement, in dB.
inline double effectiveGainDb(const juce::var& status)
{
    return 20.0 * std::log10(static_cast<double>(status["result"]["targetEffectiveGain"]));
}

// The built plug-in in the host tool plays `take` in real time while the player measures it
// against `vocal` for `durationSeconds`; the player's output, with the status document.
// `hostOptions` go to the host tool's stream command ("--set", "0=-47.5", say).
inline ToolRun measureInTheHostTool(const juce::File& take, const juce::File& vocal, int durationSeconds,
                                    const juce::StringArray& hostOptions = {})
{
    const auto startAt = juce::String(juce::Time::currentTimeMillis() + kHostStartupMs);
    juce::StringArray stream { "stream", bundlePath(), "--wav", hostPath(take), "--realtime", "--start-at", startAt };
    stream.addArray(hostOptions);
    RunningTool host;
    if (! host.start(hostCommand(stream)))
        return { -1, "the host tool did not start" };
    if (! waitForInstance(kHostStartupMs))
        return { -1, "the plug-in never answered" };
    return player({ "measure", "--wav", vocal.getFullPathName(), "--start-at", startAt, "--duration",
                    juce::String(durationSeconds), "--json" });
}

} // namespace velmora::test
