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

// A tool running beside the test, stopped when the test leaves it, on a failed assertion too.
class RunningTool
{
public:
    RunningTool() = default;
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;
    ~RunningTool() { process.kill(); }

    bool start(const juce::StringArray& command) { return process.start(command); }
    bool isRunning() const { return process.isRunning(); }
    bool waitToFinish(int timeoutMs) const { return process.waitForProcessToFinish(timeoutMs); }
    juce::String readAllOutput() { return process.readAllProcessOutput(); }

    // The next line it prints, without the line end (Windows programs end lines with CR LF), or
    // "" when it ended.
    juce::String nextLine()
    {
        juce::String line;
        for (char c; process.readProcessOutput(&c, 1) == 1 && c != '\n';)
            line += c;
        return line.trimCharactersAtEnd("\r");
    }

private:
    juce::ChildProcess process;
};

inline ToolRun runTool(const juce::String& executable, const juce::StringArray& args, int timeoutMs = 60'000)
{
    juce::StringArray command { executable };
    command.addArray(args);
    return runTool(command, timeoutMs);
}

} // namespace velmora::test
