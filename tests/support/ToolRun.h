#pragma once

#include <juce_core/juce_core.h>

namespace velmora::test
{

// A tool run as a child process: its exit code and everything it printed.
struct ToolRun
{
    int exitCode;
    juce::String output;

    juce::StringArray lines() const { return juce::StringArray::fromLines(output.trimEnd()); }
};

// Runs `command` (the program, then its arguments).
inline ToolRun runTool(const juce::StringArray& command, int timeoutMs = 60'000)
{
    juce::ChildProcess process;
    if (! process.start(command))
        return { -1, "cannot start " + command.joinIntoString(" ") };
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(timeoutMs);
    return { static_cast<int>(process.getExitCode()), output };
}

inline ToolRun runTool(const juce::String& executable, const juce::StringArray& args, int timeoutMs = 60'000)
{
    juce::StringArray command { executable };
    command.addArray(args);
    return runTool(command, timeoutMs);
}

} // namespace velmora::test
