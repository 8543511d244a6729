// The harness around child processes: a crash, a hang or an output closed early never reads as
// a clean exit, and every wait ends at its deadline.

#include "support/ToolRun.h"

#include <gtest/gtest-spi.h>

namespace velmora::test
{
namespace
{
juce::StringArray shell(const char* script)
{
    // nameOf() drops "-c" and keeps the script as the second word, so failures name the tool "sh
    // echo printed; exec sleep 4".
    return { "/bin/sh", "-c", script };
}

TEST(ToolRun, ReportsHowEachToolEndedAndEndsEveryWaitAtItsDeadline)
{
    // `exec sleep` replaces the shell under the same pid, so the SIGKILL at the deadline reaches
    // the sleeper itself.
    const struct
    {
        const char* what;
        juce::StringArray command;
        int timeoutMs, exitCode, signal;
        const char* failure; // what the test's failure says, or nothing when the run is clean
    } cases[] = {
        { "exits after printing", shell("echo printed; exit 3"), 10'000, 3, 0, nullptr },
        { "crashes after printing", shell("echo printed; kill -SEGV $$"), 10'000, -1, SIGSEGV, "was killed by signal 11" },
        { "hangs", shell("echo printed; exec sleep 4"), 500, -1, SIGKILL,
          "sh echo printed; exec sleep 4 did not finish within 0.5 s; killed" },
        { "closes its output, then exits", shell("echo printed; exec >&- 2>&-; sleep 1; exit 5"), 10'000, 5, 0, nullptr },
        { "closes its output and hangs", shell("echo printed; exec >&- 2>&- sleep 4"), 500, -1, SIGKILL,
          "closed its output but did not exit within 0.5 s; killed" },
        { "exits, leaving a process that holds its output", shell("sleep 4 & echo printed"), 2'000, 0, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ToolRun run { 0, {} };
        const auto started = juce::Time::getMillisecondCounter();
        // EXPECT_NONFATAL_FAILURE wants exactly one failure: killedHere keeps the deadline's own
        // SIGKILL from being reported as a crash too.
        if (c.failure == nullptr)
            run = runTool(c.command, c.timeoutMs);
        else
            EXPECT_NONFATAL_FAILURE(run = runTool(c.command, c.timeoutMs), c.failure);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.signal, c.signal);
        // Output read before a kill must survive it: failAtDeadline() quotes `pending` without
        // emptying it, and ended() then hands it over.
        EXPECT_EQ(run.output.trim(), "printed") << run.output;
        // Below the 4 s sleeps, so waiting for a sleeper to end by itself fails here, while the 1
        // s case still fits.
        EXPECT_LT(juce::Time::getMillisecondCounter() - started, 3'000u) << "the wait outlived its deadline";
    }
}

TEST(ToolRun, ALineThatNeverComesEndsAtItsDeadline)
{
    RunningTool tool;
    ASSERT_TRUE(tool.start(shell("echo first; sleep 10")));
    EXPECT_EQ(tool.nextLine(), "first");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(tool.nextLine(300), ""), "printed no whole line within 0.3 s; killed");
    // stop() has already reaped the killed shell, so its status is set.
    EXPECT_FALSE(tool.isRunning());
}

TEST(ToolRun, AProgramThatCannotRunIsNamed)
{
    // execvp() fails in the child, which sends errno back through the execError pipe; start() then
    // returns false and finish() is never called.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(runTool({ "/nonexistent/velmora_tool" }).exitCode, -1), "cannot run velmora_tool");
}

} // namespace
} // namespace velmora::test
