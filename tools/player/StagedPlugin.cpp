#include "StagedPlugin.h"

namespace velmora::player
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlocksPerFrame = 10;
// How long the worker may take, on a machine as busy as a shared build machine gets, before
// staging goes on without it.
constexpr int kPatienceMs = 30'000;
constexpr int kPollMs = 5;

// A sung line: notes of 400 ms on a pentatonic figure, phrases of 3.2 s with 0.8 s rests,
// swelling between -26 and -14 dBFS.
struct Melody
{
    static bool isResting(int frame) { return frame % 40 >= 32; }

    static double levelDb(int frame) { return -20.0 + 6.0 * std::sin(frame * 0.21); }

    static double frequencyHz(int frame)
    {
        constexpr int semitones[] = { 0, 2, 4, 7, 9, 7, 4, 2 };
        return 220.0 * std::pow(2.0, semitones[(frame / 4) % 8] / 12.0);
    }
};
} // namespace

StagedPlugin::StagedPlugin(double referenceAboveLive) : referenceAboveLiveDb(referenceAboveLive)
{
    plugin.prepareToPlay(kSampleRate, block.getNumSamples());
    for (int waited = 0; waited < kPatienceMs && (port = plugin.getLinkPort()) == 0; waited += kPollMs)
        juce::Thread::sleep(kPollMs);
    identity = { plugin.getInstanceId(), "render-player", "demo-song", "1", "render-session" };
}

void StagedPlugin::sing(double seconds, bool measuring)
{
    for (int i = 0; i < juce::roundToInt(seconds * plugin::kFramesPerSecond); ++i)
        step(measuring);
    waitForChartPoint();
}

void StagedPlugin::pause(double seconds)
{
    for (int i = 0; i < juce::roundToInt(seconds * plugin::kFramesPerSecond); ++i)
        step(false, false);
    waitForChartPoint();
}

void StagedPlugin::settle()
{
    clock.advance(plugin::kFrameMs);
    waitForChartPoint();
}

// The worker appends a chart point on its first turn after the clock moved on by 100 ms.
void StagedPlugin::waitForChartPoint()
{
    for (int waited = 0; waited < kPatienceMs; waited += kPollMs)
    {
        const auto points = plugin.getChartSnapshot().points;
        if (! points.empty() && points.back().timeMs >= clock.nowMs())
            return waitForWorker(); // and the status it publishes right after
        juce::Thread::sleep(kPollMs);
    }
}

void StagedPlugin::step(bool measuring, bool playing)
{
    clock.advance(plugin::kFrameMs - msIntoWindow);
    msIntoWindow = 0.0;
    const bool resting = ! playing || Melody::isResting(frameIndex);
    const double liveDb = Melody::levelDb(frameIndex);
    const double amplitude = resting ? 0.0 : std::sqrt(2.0) * std::pow(10.0, liveDb / 20.0);
    const double frequency = Melody::frequencyHz(frameIndex);
    juce::MidiBuffer midi;
    for (int b = 0; b < kBlocksPerFrame; ++b)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const double t = ((frameIndex * kBlocksPerFrame + b) * block.getNumSamples() + i) / kSampleRate;
            const auto sample = static_cast<float>(amplitude * std::sin(juce::MathConstants<double>::twoPi * frequency * t));
            block.setSample(0, i, sample);
            block.setSample(1, i, sample);
        }
        plugin.processBlock(block, midi);
    }

    const WindowLevel level { ++seq, resting ? plugin::kNoLevelDb : liveDb + referenceAboveLiveDb, 0.0, ! resting, playing };
    link.send(monitorMessage(identity, level), port);
    if (measuring)
        link.send(referenceMessage(identity, level), port);
    waitForWorker();
    if (playing)
        ++frameIndex;
}

// Datagrams are handled in order of arrival, whoever sent them: once a "discover" from a link
// of its own is answered, everything the player sent before is in. The answer is awaited however
// late it comes, so that it never answers the next call instead.
void StagedPlugin::waitForWorker()
{
    syncLink.send(discoverMessage(), port);
    for (int waited = 0; waited < kPatienceMs; waited += kPollMs)
        if (syncLink.receive(kPollMs).isObject())
            return;
}

juce::var StagedPlugin::startMeasurement(double durationSeconds, double msAfterWindow)
{
    clock.advance(msAfterWindow);
    msIntoWindow += msAfterWindow;
    return link.ask(startMessage(identity, quadraticGainCurve(), 60.0, durationSeconds), port);
}

} // namespace velmora::player
