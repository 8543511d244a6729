/*
 * Replays a recorded bus and a reference track through the measurement code on a hand-set clock,
 * so a run does not wait for real time. Each turn sets the clock, feeds the turn's audio to the
 * analyzer, sends a datagram if a reference window has just ended, and then lets the worker
 * advance. Analyzer frames reach the measurement through the shared state, and the final session
 * is turned into the outcome.
 */
#include "OfflineMeasurement.h"

#include "link/LinkRequestHandler.h"
#include "measurement/LinkWorker.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"
#include "plugin/LevelAnalyzer.h"

namespace velmora::accuracy
{
namespace
{
constexpr int kPlayerPort = 50000;
constexpr double kTurnMs = 10.0;
constexpr double kClockStartMs = 1'000'000.0;

// Replies go nowhere: the outcome is read from the session.
class DiscardReplies final : public link::ReplyChannel
{
public:
    void write(const char*, int, int) override {}
};

// The plug-in's link and measurement, driven by hand.
struct OfflinePlugin
{
    ManualClock clock { kClockStartMs };
    SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    DiscardReplies replies;
    const juce::String instanceId { "offline" };
    // The handler and the worker are built from the members above them, and members initialise in
    // declaration order, so this order has to stay.
    link::LinkRequestHandler handler { { instanceId, clock, shared, { gateDb, pathOffsetDb }, replies } };
    LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };
    LevelAnalyzer analyzer;

    // One 10 ms turn's worth of audio through the analyzer, as processBlock feeds it.
    void play(const player::AudioClip& bus, std::size_t from, std::size_t to)
    {
        const int channels = static_cast<int>(std::min<std::size_t>(bus.channels.size(), 2));
        const auto& left = bus.channels.front();
        // With one channel this index is 0, so a mono bus feeds the same samples to both sides;
        // channels past the second are ignored.
        const auto& right = bus.channels[static_cast<std::size_t>(channels - 1)];
        for (std::size_t i = from; i < to && i < bus.length(); ++i)
        {
            LevelFrame frame;
            if (! analyzer.processSample(left[i], right[i], channels, gateDb.load(), frame))
                continue;
            // The clock already stands at the end of the turn, so a frame is stamped up to 10 ms
            // after its last sample.
            frame.timeMs = clock.nowMs();
            shared.frames.push(frame);
        }
    }

    void send(const juce::var& message) { handler.handleLinkMessage(message, kPlayerPort, clock.nowMs()); }
};

MeasurementOutcome outcomeOf(const MeasurementSession& session)
{
    MeasurementOutcome outcome { session.state, session.code };
    // Without a result object the numbers keep their zero defaults, and only state and code tell
    // what happened. An effective gain of 0.5 becomes about -6.02 dB.
    if (const auto& result = session.result; result.isObject())
    {
        outcome.recommendedGainDb = 20.0 * std::log10(static_cast<double>(result["targetEffectiveGain"]));
        outcome.alignmentMs = result["alignmentMs"];
        outcome.spreadDb = result["spreadDb"];
        outcome.usedSeconds = result["usedSeconds"];
    }
    return outcome;
}
} // namespace

MeasurementOutcome measureOffline(const player::AudioClip& liveBus, const player::ReferenceTrack& reference,
                                  double startSeconds, double durationSeconds)
{
    OfflinePlugin plugin;
    plugin.analyzer.prepare(liveBus.sampleRate);
    const player::PlayerIdentity who { plugin.instanceId, "accuracy", "song", "1", "offline" };
    // At 48 kHz a turn is 480 samples. The cast drops any fraction, so audio and clock stay in
    // step only at rates divisible by 100.
    const auto samplesPerTurn = static_cast<std::size_t>(liveBus.sampleRate * kTurnMs / 1000.0);
    const auto turnsPerWindow = static_cast<std::size_t>(player::ReferenceTrack::kWindowMs / kTurnMs);
    // Counts ten windows to the second, which has to agree with kWindowMs.
    const auto startWindow = static_cast<std::size_t>(startSeconds * 10.0);
    const double songStartMs = plugin.clock.nowMs();
    // Runs one window past the end of the stretch, so the last reference window can still be sent
    // and processed.
    const auto lastTurn = static_cast<std::size_t>((startSeconds + durationSeconds) * 1000.0 / kTurnMs) + turnsPerWindow;

    for (std::size_t turn = 0; turn <= lastTurn; ++turn)
    {
        plugin.clock.set(songStartMs + static_cast<double>(turn + 1) * kTurnMs);
        plugin.play(liveBus, turn * samplesPerTurn, (turn + 1) * samplesPerTurn);

        if ((turn + 1) % turnsPerWindow == 0)
        {
            // The window that has just ended: with ten turns to a window, turn 9 gives window 0
            // and turn 19 gives window 1.
            const auto window = (turn + 1) / turnsPerWindow - 1;
            // The start goes out one window ahead of the first reference, so the session exists
            // when references arrive. This needs a startWindow of at least 1.
            if (window + 1 == startWindow)
                plugin.send(player::startMessage(who, player::quadraticGainCurve(), 100.0, durationSeconds));
            if (window >= startWindow && window < reference.size())
                plugin.send(player::referenceMessage(who, { static_cast<double>(window + 1), reference.levelDb(window), 0.0,
                                                            reference.isActive(window), true }));
        }
        plugin.worker.advance(plugin.clock.nowMs());
    }
    return outcomeOf(plugin.handler.session());
}

} // namespace velmora::accuracy
