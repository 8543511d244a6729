/*
 * Runs a whole measurement over recorded audio as fast as the machine allows, with the plug-in's
 * handler, worker and analyzer called directly in place of sockets and threads. Each turn moves
 * the manual clock on by 10 ms, analyzes that stretch of the take, sends the messages due at the
 * end of a window and then lets the worker advance. That order matters, as all parts read the same
 * clock and shared state. The run ends when the measurement does, or after a fixed number of
 * turns.
 */
#include "OfflineMeasurement.h"

#include "PlayerMessages.h"
#include "link/LinkRequestHandler.h"
#include "measurement/LinkWorker.h"
#include "plugin/LevelAnalyzer.h"

#include <cmath>

namespace velmora::player
{
namespace
{
// No socket is opened; the handler is merely given one constant sender port, so all messages come
// from the same client.
constexpr int kPlayerPort = 50000;
constexpr double kTurnMs = 10.0;
constexpr double kClockStartMs = 1'000'000.0;

// Replies go nowhere: the outcome is read from the session and a final status document.
class DiscardReplies final : public link::ReplyChannel
{
public:
    void write(const char*, int, int) override {}
};

// The plug-in's link and measurement, driven by hand.
struct OfflinePlugin
{
    explicit OfflinePlugin(const MeasurementSettings& settings)
        : gateDb(static_cast<float>(settings.gateDb)), pathOffsetDb(static_cast<float>(settings.pathOffsetDb))
    {
    }

    // Members are initialised in the order they are declared, and the handler and the worker are
    // built from the ones above them. Keep those first.
    plugin::ManualClock clock { kClockStartMs };
    plugin::SharedState shared;
    std::atomic<float> gateDb, pathOffsetDb;
    DiscardReplies replies;
    const juce::String instanceId { "offline" };
    link::LinkRequestHandler handler { { instanceId, clock, shared, { gateDb, pathOffsetDb }, replies } };
    measurement::LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };
    plugin::LevelAnalyzer analyzer;
    juce::AudioBuffer<float> turn;

    // One 10 ms turn's worth of the live bus, samples [from, to), through the analyzer, as
    // processBlock feeds it.
    void play(juce::AudioFormatReader& bus, juce::int64 from, juce::int64 to)
    {
        // The turn at the end of the take may be shorter, and later turns come out at zero or
        // below and play nothing.
        const int count = static_cast<int>(juce::jmin(to, bus.lengthInSamples) - from);
        if (count <= 0)
            return;
        // The last argument lets the buffer keep its memory when the size changes a little from
        // turn to turn.
        turn.setSize(2, count, false, false, true);
        bus.read(&turn, 0, count, from, true, true);
        const int channels = static_cast<int>(juce::jmin(bus.numChannels, 2u));
        // With one channel, index channels - 1 is 0, so both sides get the same sample.
        for (int i = 0; i < count; ++i)
        {
            plugin::LevelFrame frame;
            // Most samples only add to the analyzer's running state; a frame is there to publish
            // when it returns true.
            if (! analyzer.processSample(turn.getSample(0, i), turn.getSample(channels - 1, i), channels, gateDb.load(), frame))
                continue;
            frame.timeMs = clock.nowMs();
            shared.live.publish(frame);
            shared.frames.push(frame);
        }
    }

    void send(const juce::var& message) { handler.handleLinkMessage(message, kPlayerPort, clock.nowMs()); }
};
} // namespace

OfflineMeasurement measureOffline(juce::AudioFormatReader& liveBus, const ReferenceTrack& reference, const MeasurementSettings& settings)
{
    OfflinePlugin plugin(settings);
    plugin.analyzer.prepare(liveBus.sampleRate);
    const PlayerIdentity who { plugin.instanceId, "offline", "song", "1", "analysis" };
    // The samples up to the end of a turn, so that audio time keeps pace with the clock at any rate.
    const auto samplesBefore = [&](std::size_t turn) { return static_cast<juce::int64>(std::llround(static_cast<double>(turn) * liveBus.sampleRate * kTurnMs / 1000.0)); };
    const auto turnsPerWindow = static_cast<std::size_t>(ReferenceTrack::kWindowMs / kTurnMs);
    // Rounded to the nearest window: 2.0 s at ten a second is window 20. It must be at least 1,
    // since the start is sent at the end of the window before it.
    const auto startWindow = static_cast<std::size_t>(settings.startSeconds * plugin::kFramesPerSecond + 0.5);
    const double songStartMs = plugin.clock.nowMs();
    // Starting at 2 s for 20 s gives 2200 turns, plus one window's worth so that the last frames
    // can still be handled.
    const auto lastTurn = static_cast<std::size_t>((settings.startSeconds + settings.durationSeconds) * 1000.0 / kTurnMs) + turnsPerWindow;

    bool started = false;
    // Before the start the session is not measuring either, so `started` keeps the loop from
    // ending at once.
    for (std::size_t turn = 0; turn <= lastTurn && ! (started && ! plugin.handler.session().isMeasuring()); ++turn)
    {
        plugin.clock.set(songStartMs + static_cast<double>(turn + 1) * kTurnMs);
        // Both ends are rounded from the running total, not from a turn's length. At 22050 Hz a
        // turn is 220.5 samples, so turns take 221 and 220 in alternation and no drift builds up.
        plugin.play(liveBus, samplesBefore(turn), samplesBefore(turn + 1));

        // With ten turns to a window, turn 9 completes window 0.
        if ((turn + 1) % turnsPerWindow == 0)
        {
            const auto window = (turn + 1) / turnsPerWindow - 1;
            // For start window 20 this is the end of window 19, so the session is already
            // measuring when the first reference, window 20, arrives.
            if (window + 1 == startWindow)
            {
                plugin.send(startMessage(who, settings.gainCurve, settings.currentPercent, settings.durationSeconds));
                started = true;
            }
            if (window >= startWindow && window < reference.size())
                plugin.send(referenceMessage(who, { static_cast<double>(window + 1), reference.levelDb(window), 0.0,
                                                    reference.isActive(window), true }));
        }
        plugin.worker.advance(plugin.clock.nowMs());
    }
    return { plugin.handler.session(), plugin.handler.buildStatusDocument() };
}

} // namespace velmora::player
