#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Programs the tests run as child processes. A child's end is read as the system reports it (its
// exit code, or the signal that killed it), and every wait has a deadline: a child past it is
// killed, and the test fails naming the program and the time. A child killed by a signal fails
// the test too: no test expects a crash.
namespace velmora::test
{

// Longer than any tool of ours takes on a loaded machine.
inline constexpr int kToolDeadlineMs = 120'000;

// How a tool ended and everything it printed (standard output and error, interleaved).
struct ToolRun
{
    int exitCode;       // -1 when it did not exit on its own
    juce::String output;
    int signal = 0;     // the signal that ended it, or 0

    juce::StringArray lines() const { return juce::StringArray::fromLines(output.trimEnd()); }
};

// A tool running beside the test: its output read line by line or to the end, its standard input
// written. Killed when the test leaves it, on a failed assertion too, and when the test process
// dies.
class RunningTool
{
public:
    RunningTool() = default;
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;
    ~RunningTool() { stop(); }

    // Starts `command` (the program, then its arguments); false when it cannot be run.
    bool start(const juce::StringArray& command)
    {
        name = nameOf(command);
        int output[2], input[2], execError[2];
        if (pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0 || pipe2(execError, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> words;
        for (const auto& word : command)
            words.push_back(word.toStdString());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0)
        {
            // In the child, only calls that are safe after fork() in a threaded process. It dies
            // with the test's thread that started it, so that no tool outlives a killed test.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            std::signal(SIGPIPE, SIG_DFL);
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const auto written = write(execError[1], &error, sizeof(error));
            _exit(127);
        }
        close(output[1]);
        close(input[0]);
        close(execError[1]);
        int error = 0;
        const bool ran = pid > 0 && read(execError[0], &error, sizeof(error)) == 0;
        close(execError[0]);
        outputFd = output[0];
        inputFd = input[1];
        if (! ran)
        {
            ADD_FAILURE() << "cannot run " << name << ": " << std::strerror(error);
            if (pid > 0)
                waitpid(pid, nullptr, 0);
            pid = -1;
        }
        return ran;
    }

    bool isRunning()
    {
        reap(WNOHANG);
        return pid > 0 && ! status;
    }

    // The next line it prints, without the line end (Windows programs end lines with CR LF), or
    // "" once it has ended. Without a line within `timeoutMs` it is killed and the test fails.
    juce::String nextLine(int timeoutMs = kToolDeadlineMs)
    {
        const auto deadline = deadlineIn(timeoutMs);
        for (;;)
        {
            if (const auto end = pending.find('\n'); end != std::string::npos)
            {
                auto line = juce::String::fromUTF8(pending.data(), static_cast<int>(end)).trimCharactersAtEnd("\r");
                pending.erase(0, end + 1);
                return line;
            }
            if (outputEnded())
                return juce::String::fromUTF8(std::exchange(pending, {}).c_str());
            if (! readUntil(deadline))
            {
                failAtDeadline("printed no whole line", timeoutMs);
                return {};
            }
        }
    }

    // Waits for it to end: what it printed that no nextLine() took, and how it ended. Still
    // running after `timeoutMs`, it is killed and the test fails.
    ToolRun finish(int timeoutMs = kToolDeadlineMs)
    {
        closeInput();
        const auto deadline = deadlineIn(timeoutMs);
        while (! outputEnded())
            if (! readUntil(deadline))
                return failAtDeadline("did not finish", timeoutMs);
        while (! reap(WNOHANG))
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return failAtDeadline("closed its output but did not exit", timeoutMs);
            juce::Thread::sleep(5);
        }
        return ended();
    }

    // A line on its standard input.
    bool writeLine(const juce::String& line)
    {
        std::signal(SIGPIPE, SIG_IGN); // a tool that has ended fails the write instead of killing the test
        const auto text = (line + "\n").toStdString();
        return inputFd >= 0 && write(inputFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    void closeInput() { closeFd(inputFd); }

    // Ctrl-C, as a user stops it in a terminal.
    void interrupt()
    {
        if (isRunning())
            kill(pid, SIGINT);
    }

private:
    static juce::uint32 deadlineIn(int timeoutMs)
    {
        return juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    }

    // Whether nothing more will come: the pipe is closed, or the tool has exited and left
    // nothing unread (a process it started, a Wine server say, may hold the pipe open longer).
    bool outputEnded()
    {
        if (outputFd >= 0 && reap(WNOHANG))
            while (readWithin(0)) {}
        return outputFd < 0 || status.has_value();
    }

    // Reads what comes before `deadline`, in steps short enough to notice the tool's end; false
    // when the deadline passed first.
    bool readUntil(juce::uint32 deadline)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return false;
        readWithin(static_cast<int>(std::min<juce::uint32>(deadline - now, 50)));
        return true;
    }

    // Reads one chunk if one comes within `ms`; whether one came.
    bool readWithin(int ms)
    {
        if (outputFd < 0)
            return false;
        pollfd ready { outputFd, POLLIN, 0 };
        if (poll(&ready, 1, ms) <= 0)
            return false;
        char buffer[4096];
        const auto got = read(outputFd, buffer, sizeof(buffer));
        if (got <= 0)
        {
            if (got == 0 || errno != EINTR)
                closeFd(outputFd);
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    // Whether it has ended; the wait status is kept.
    bool reap(int options)
    {
        if (status)
            return true;
        if (pid <= 0)
            return false;
        int waitStatus = 0;
        if (waitpid(pid, &waitStatus, options) != pid)
            return false;
        status = waitStatus;
        return true;
    }

    ToolRun ended()
    {
        reportCrash();
        ToolRun run { -1, juce::String::fromUTF8(std::exchange(pending, {}).c_str()) };
        if (status && WIFEXITED(*status))
            run.exitCode = WEXITSTATUS(*status);
        else if (status && WIFSIGNALED(*status))
            run.signal = WTERMSIG(*status);
        return run;
    }

    // A signal that this side did not send fails the test, once.
    void reportCrash()
    {
        if (! status || ! WIFSIGNALED(*status) || killedHere || crashReported)
            return;
        crashReported = true;
        ADD_FAILURE() << name << " was killed by signal " << WTERMSIG(*status) << " (" << strsignal(WTERMSIG(*status)) << ")\n"
                      << juce::String::fromUTF8(pending.c_str());
    }

    ToolRun failAtDeadline(const char* what, int timeoutMs)
    {
        stop();
        ADD_FAILURE() << name << " " << what << " within " << juce::String(timeoutMs / 1000.0, 1) << " s; killed\n"
                      << juce::String::fromUTF8(pending.c_str());
        return ended();
    }

    void stop()
    {
        if (isRunning())
        {
            kill(pid, SIGKILL);
            killedHere = true;
        }
        reap(0);
        reportCrash();
        closeFd(outputFd);
        closeFd(inputFd);
    }

    static void closeFd(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    // The program as a reader knows it: "velmora_host stream", "wine velmora_host.exe info".
    static juce::String nameOf(const juce::StringArray& command)
    {
        juce::StringArray words;
        for (const auto& word : command)
        {
            if (words.isEmpty() && (word.endsWith("/env") || word == "env" || word.containsChar('=')))
                continue; // /usr/bin/env NAME=VALUE... PROGRAM
            if (! words.isEmpty() && word.startsWith("-"))
                continue; // the first word after the program that is no option: a command, a script
            words.add((word.containsChar('/') ? word.fromLastOccurrenceOf("/", false, false) : word).substring(0, 40));
            if (words.size() == 3 || (words.size() == 2 && words[0] != "wine"))
                break;
        }
        return words.joinIntoString(" ");
    }

    pid_t pid = -1;
    int outputFd = -1, inputFd = -1;
    std::string pending;
    std::optional<int> status;
    bool killedHere = false, crashReported = false;
    juce::String name;
};

// Runs `command` (the program, then its arguments) to its end.
inline ToolRun runTool(const juce::StringArray& command, int timeoutMs = kToolDeadlineMs)
{
    RunningTool tool;
    if (! tool.start(command))
        return { -1, "cannot run " + command.joinIntoString(" ") };
    return tool.finish(timeoutMs);
}

inline ToolRun runTool(const juce::String& executable, const juce::StringArray& args, int timeoutMs = kToolDeadlineMs)
{
    juce::StringArray command { executable };
    command.addArray(args);
    return runTool(command, timeoutMs);
}

} // namespace velmora::test
