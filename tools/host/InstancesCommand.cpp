#include "AudioSources.h"
#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <deque>
#include <iostream>

namespace velmora::host
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 480;     // 10 ms
constexpr int kSettleMs = 100;      // for an instance's link thread to bind its port
constexpr double kToneHz = 200.0, kToneRmsDbfs = -23.0;
constexpr double kToneSeconds = 1.0e6; // longer than any run

void say(const juce::String& line)
{
    std::cout << line << std::endl; // a line at a time: whoever reads follows along
}
} // namespace

// Many instances in one host process, as a singer's project with several inserts: all are
// loaded, audio runs through every open one in real time, and they are closed one by one in
// the given order, every --step-ms, each close announced as "closed INDEX".
int runInstances(const InstancesOptions& options)
{
    const int count = options.count, stepMs = options.stepMs;
    std::deque<int> closeOrder(options.closeOrder.begin(), options.closeOrder.end());

    std::vector<std::unique_ptr<PluginSession>> sessions;
    for (int i = 0; i < count; ++i)
    {
        juce::String error;
        auto session = loadPlugin(options.bundle, kSampleRate, kBlockSize, error);
        if (session == nullptr || ! preparePlugin(*session->instance, 2, kSampleRate, kBlockSize))
            return tools::reportError("instance " + juce::String(i) + ": " + (error.isEmpty() ? juce::String("bus layout refused") : error));
        sessions.push_back(std::move(session));
        juce::Thread::sleep(kSettleMs);
    }
    say("loaded " + juce::String(count) + " instances");

    ToneSource tone({ kToneHz, kToneRmsDbfs, kToneSeconds }, kSampleRate); // the same into every instance
    juce::AudioBuffer<float> buffer(2, kBlockSize), original(2, kBlockSize);
    juce::MidiBuffer midi;
    int alteredBlocks = 0;
    const double startMs = juce::Time::getMillisecondCounterHiRes();
    double nextCloseMs = startMs + stepMs;
    for (juce::int64 block = 0; ! closeOrder.empty() || juce::Time::getMillisecondCounterHiRes() < nextCloseMs; ++block)
    {
        tone.read(original, block * kBlockSize);
        for (auto& session : sessions)
        {
            if (session == nullptr)
                continue;
            buffer.makeCopyOf(original, true);
            session->instance->processBlock(buffer, midi);
            alteredBlocks += sameSamples(buffer, original) ? 0 : 1;
        }

        if (const double now = juce::Time::getMillisecondCounterHiRes(); now >= nextCloseMs && ! closeOrder.empty())
        {
            const int index = closeOrder.front();
            closeOrder.pop_front();
            sessions[static_cast<std::size_t>(index)].reset();
            say("closed " + juce::String(index));
            nextCloseMs = now + stepMs;
        }
        const double dueMs = startMs + static_cast<double>(block + 1) * 1000.0 * kBlockSize / kSampleRate;
        if (const double waitMs = dueMs - juce::Time::getMillisecondCounterHiRes(); waitMs > 0.0)
            juce::Thread::sleep(static_cast<int>(waitMs));
    }

    say("passthrough: " + (alteredBlocks == 0 ? juce::String("bit-exact in every instance") : "altered in " + juce::String(alteredBlocks) + " blocks"));
    return alteredBlocks == 0 ? 0 : 1;
}

} // namespace velmora::host
