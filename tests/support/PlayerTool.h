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

// The built plug-in in the host tool, playing `take` in real time; `hostOptions` go to its stream
// command ("--set", "0=-47.5", say). A player follows the song from `startAt` (its --start-at),
// the moment the host said it began, however long it took to load the plug-in; it is given once
// the plug-in answers on the link (its link thread may bind after the first block, later still
// under Wine), and is empty when the host never played or the plug-in never answered.
struct HostPlaying
{
    explicit HostPlaying(const juce::File& take, const juce::StringArray& hostOptions = {})
    {
        juce::StringArray stream { "stream", bundlePath(), "--wav", hostPath(take), "--realtime" };
        stream.addArray(hostOptions);
        if (! host.start(hostCommand(stream)))
            return;
        if (const auto began = playingFrom(host); began.isNotEmpty() && waitForInstance())
            startAt = began;
    }

    RunningTool host;
    juce::String startAt;
};

// The player measures `take` against `vocal` for `durationSeconds` as the host tool plays it;
// the player's output, with the status document.
inline ToolRun measureInTheHostTool(const juce::File& take, const juce::File& vocal, int durationSeconds,
                                    const juce::StringArray& hostOptions = {})
{
    HostPlaying playing(take, hostOptions);
    if (playing.startAt.isEmpty())
        return { -1, "the host tool never played, or its plug-in never answered: " + playing.host.finish().output };
    return player({ "measure", "--wav", vocal.getFullPathName(), "--start-at", playing.startAt, "--duration",
                    juce::String(durationSeconds), "--json" });
}

} // namespace velmora::test
