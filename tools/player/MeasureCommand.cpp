/*
 * Streams a song's level windows to one plug-in in real time, starts a measurement once the lead
 * has passed and turns the plug-in's last answer into an exit code. The clock of the session paces
 * one loop over the windows, and `started` splits it in two: before the start only monitor levels
 * go out, afterwards reference levels and polls as well. Final states, error replies and
 * cancellations leave through reportMeasurement. If the song runs out first, polling goes on
 * without streaming until the plug-in reports an end or stops answering.
 */
#include "MeasurementReport.h"
#include "PlayerCommands.h"
#include "PlayerSession.h"

#include "common/ToolOptions.h"


#include <cmath>
#include <iostream>
#include <unistd.h>

namespace velmora::player
{
namespace
{
constexpr int kPollEveryWindows = 2; // five polls a second
// Applies to one datagram, not to one poll: nextAnswer starts it afresh after each message it
// skips.
constexpr int kReplyTimeoutMs = 500;
constexpr int kProgressBarWidth = 30;

// Looks at the state alone. An error reply is told by its type, so callers test for that too.
bool isFinal(const juce::var& status)
{
    const auto state = status["state"].toString();
    return state == link::state::complete || state == link::state::error || state == link::state::cancelled;
}

// The next answer that is a status document or an error reply.
juce::var nextAnswer(PlayerLink& link)
{
    // A time-out or text that is not JSON gives a void reply, which ends the loop with nothing. An
    // object of another type is dropped and the wait begins again.
    for (auto reply = link.receive(kReplyTimeoutMs); reply.isObject(); reply = link.receive(kReplyTimeoutMs))
        if (reply["type"] == link::messageType::status || reply["type"] == link::messageType::error)
            return reply;
    return {};
}

// A bar redrawn in place on a terminal; elsewhere (a log, a pipe) one line every two seconds.
class ProgressDisplay
{
public:
    void show(const juce::var& status)
    {
        const double elapsed = status["elapsedSeconds"], duration = status["durationSeconds"];
        // 12 s of 20 s fill 30 * 12 / 20 = 18 places. A duration of zero would divide by zero, and
        // the limits keep both repeat counts from going negative when elapsed exceeds the
        // duration.
        const int filled = duration > 0.0 ? juce::jlimit(0, kProgressBarWidth, juce::roundToInt(kProgressBarWidth * elapsed / duration)) : 0;
        const auto line = juce::String::formatted("[%s%s] %4.1f / %.1f s   voiced %4.1f s   reference %4.1f s   paired %4.1f s",
                                                  juce::String::repeatedString("#", filled).toRawUTF8(),
                                                  juce::String::repeatedString(".", kProgressBarWidth - filled).toRawUTF8(),
                                                  elapsed, duration, static_cast<double>(status["liveVoicedSeconds"]),
                                                  static_cast<double>(status["referenceVoicedSeconds"]),
                                                  static_cast<double>(status["pairedSeconds"]));
        if (onTerminal)
            std::cout << "\r" << line << std::flush;
        else if (const int step = static_cast<int>(elapsed / 2.0); step != lastLoggedStep)
        {
            std::cout << line << "\n" << std::flush;
            lastLoggedStep = step;
        }
    }

private:
    const bool onTerminal = isatty(STDOUT_FILENO) != 0;
    // Below every real step, so the first status is logged. After that 3.9 s is step 1 and 4.0 s
    // step 2, which prints a new line.
    int lastLoggedStep = -1;
};

} // namespace

int runMeasure(const MeasureOptions& options)
{
    juce::String error;
    const auto report = readReportOptions(options.report, error);
    // The session is opened only after the curve was read, so a bad curve fails before any
    // instance is contacted. Either failure leaves a null session and its reason in `error`.
    const auto session = report ? openPlayerSession(options.song, error) : nullptr;
    if (session == nullptr)
        return tools::reportError(error);
    const auto leadWindows = static_cast<std::size_t>(std::lround(options.leadSeconds * plugin::kFramesPerSecond));

    auto& link = session->link;
    const int port = session->instance.port;
    std::cout << "measuring with " << session->instance.instanceId << " on port " << port << "\n";
    bool started = false;
    ProgressDisplay progress;
    for (std::size_t window = 0; window < session->track->size(); ++window)
    {
        const auto ageMs = session->clock->waitForWindowEnd(window);
        // Nothing has been started yet, so there is no measurement to cancel or report.
        if (interrupted() && ! started)
            return 130;
        if (interrupted())
            return reportMeasurement(link.ask(cancelMessage(session->identity), port), *report);
        if (! ageMs)
            continue; // too late for the link

        session->sendMonitor(window, *ageMs);
        // `window` has just ended, so window + 1 windows have been played: with 20 lead windows
        // the start goes out after window 19. The comparison is not an equality because that
        // window may have been skipped as too late; the next one in time then starts the
        // measurement.
        if (! started && window + 1 >= leadWindows)
        {
            const auto answer = link.ask(startMessage(session->identity, report->curve, options.percent, options.durationSeconds), port);
            // A refusal is reported with its own code and message; no answer is passed on as void
            // and ends with exit code 1.
            if (answer["type"] != link::messageType::status)
                return reportMeasurement(answer.isObject() ? answer : juce::var(), *report);
            started = true;
            // This window was over before the measurement began, so its level is not sent as a
            // reference.
            continue;
        }
        if (! started)
            continue;

        session->sendReference(window, *ageMs);
        if (window % kPollEveryWindows == 0)
        {
            link.send(pollMessage(session->identity), port);
            const auto status = nextAnswer(link);
            if (isFinal(status) || status["type"] == link::messageType::error)
                return reportMeasurement(status, *report);
            progress.show(status);
        }
    }

    // The song ended first: the plug-in decides how the measurement ends.
    for (auto status = link.ask(pollMessage(session->identity), port);; status = link.ask(pollMessage(session->identity), port))
    {
        // Silence also ends the command: ask gives void after its time-out, and without this test
        // the loop would never finish once the plug-in is gone.
        if (! status.isObject() || isFinal(status) || status["type"] == link::messageType::error)
            return reportMeasurement(status, *report);
        juce::Thread::sleep(200);
    }
}

} // namespace velmora::player
