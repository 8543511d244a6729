#include "AudioSources.h"
#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <deque>
#include <iostream>
#include <string>
#include <thread>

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

// One loaded instance and its window, while it has them.
struct Instance
{
    std::unique_ptr<PluginSession> session;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// The host's audio thread: the same tone through every open instance, block by block in real
// time, under the lock that closing an instance takes.
class AudioThread final : public juce::Thread
{
public:
    AudioThread(std::vector<Instance>& instancesToPlay, juce::CriticalSection& instancesLock)
        : juce::Thread("audio"), instances(instancesToPlay), lock(instancesLock)
    {
    }

    ~AudioThread() override { stopThread(2000); }

    // The blocks an instance did not pass through bit-exact; read once the thread has stopped.
    int alteredBlocks() const { return altered; }

private:
    void run() override
    {
        ToneSource tone({ kToneHz, kToneRmsDbfs, kToneSeconds }, kSampleRate);
        juce::AudioBuffer<float> buffer(2, kBlockSize), original(2, kBlockSize);
        juce::MidiBuffer midi;
        const double startMs = juce::Time::getMillisecondCounterHiRes();
        for (juce::int64 block = 0; ! threadShouldExit(); ++block)
        {
            tone.read(original, block * kBlockSize);
            {
                const juce::ScopedLock held(lock);
                for (auto& instance : instances)
                {
                    if (instance.session == nullptr)
                        continue;
                    buffer.makeCopyOf(original, true);
                    instance.session->instance->processBlock(buffer, midi);
                    altered += sameSamples(buffer, original) ? 0 : 1;
                }
            }
            const double dueMs = startMs + static_cast<double>(block + 1) * 1000.0 * kBlockSize / kSampleRate;
            if (const double waitMs = dueMs - juce::Time::getMillisecondCounterHiRes(); waitMs > 0.0)
                wait(static_cast<int>(waitMs));
        }
    }

    std::vector<Instance>& instances;
    juce::CriticalSection& lock;
    int altered = 0; // audio thread only, until it has stopped
};

// Counts the lines that arrive on standard input, on a thread of its own, until the input ends.
class InputLines
{
public:
    explicit InputLines(bool read)
    {
        if (read)
            reader = std::thread([this] {
                for (std::string line; std::getline(std::cin, line);)
                    ++count;
                ended = true;
            });
    }
    ~InputLines()
    {
        if (reader.joinable())
            reader.join();
    }

    std::atomic<int> count { 0 };  // written by the reader, read by the closer on the message thread
    std::atomic<bool> ended { false };

private:
    std::thread reader;
};

// On the message thread: closes the next instance of the order, its window first, as a host
// removes a plug-in, and announces it; every `stepMs`, or, given `input`, at each line it counts
// (looked at every few milliseconds). One step after the last close, or once the input has ended
// and each of its lines has closed one, it ends the run.
class Closer final : private juce::Timer
{
public:
    Closer(std::vector<Instance>& instancesToClose, juce::CriticalSection& instancesLock, std::deque<int> order, int stepMs,
           const InputLines* closingInput)
        : instances(instancesToClose), lock(instancesLock), closeOrder(std::move(order)), input(closingInput)
    {
        startTimer(input != nullptr ? kInputLookMs : stepMs);
    }

private:
    static constexpr int kInputLookMs = 5;

    void timerCallback() override
    {
        const bool lineWaiting = input != nullptr && input->count > closed;
        if (input != nullptr ? input->ended && (! lineWaiting || closeOrder.empty()) : closeOrder.empty())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        if ((input != nullptr && ! lineWaiting) || closeOrder.empty())
            return;
        auto& instance = instances[static_cast<std::size_t>(closeOrder.front())];
        instance.window.reset();
        {
            const juce::ScopedLock held(lock);
            instance.session.reset();
        }
        say("closed " + juce::String(closeOrder.front()));
        closeOrder.pop_front();
        ++closed;
    }

    std::vector<Instance>& instances;
    juce::CriticalSection& lock;
    std::deque<int> closeOrder;
    const InputLines* input; // null: a close every stepMs
    int closed = 0;
};

// The instance's editor in a window of its own with its top-left corner at `topLeft`.
std::unique_ptr<juce::AudioProcessorEditor> openWindow(juce::AudioPluginInstance& plugin, juce::Point<int> topLeft)
{
    std::unique_ptr<juce::AudioProcessorEditor> window(plugin.createEditorIfNeeded());
    if (window == nullptr)
        return nullptr;
    window->setTopLeftPosition(topLeft);
    window->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible(true);
    return window;
}
} // namespace

// Many instances in one host process, as a singer's project with several inserts: all are
// loaded (with --windows, each editor opened in a window of its own, the windows one under the
// other from the screen's top-left corner), audio runs through every open one in real time on
// an audio thread, and they are closed one by one in the given order, every --step-ms or at each
// line on standard input (--close-on-input, until the input ends), on the message thread, each
// close announced as "closed INDEX".
int runInstances(const InstancesOptions& options)
{
    std::vector<Instance> instances(static_cast<std::size_t>(options.count));
    int nextWindowY = 0;
    for (int i = 0; i < options.count; ++i)
    {
        juce::String error;
        auto& instance = instances[static_cast<std::size_t>(i)];
        instance.session = loadPlugin(options.bundle, kSampleRate, kBlockSize, error);
        if (instance.session == nullptr || ! preparePlugin(*instance.session->instance, 2, kSampleRate, kBlockSize))
            return tools::reportError("instance " + juce::String(i) + ": " + (error.isEmpty() ? juce::String("bus layout refused") : error));
        juce::Thread::sleep(kSettleMs);
        if (! options.windows)
            continue;
        instance.window = openWindow(*instance.session->instance, { 0, nextWindowY });
        if (instance.window == nullptr)
            return tools::reportError("instance " + juce::String(i) + ": the plug-in has no editor");
        const auto bounds = instance.window->getScreenBounds();
        say("window " + juce::String(i) + " at " + juce::String(bounds.getX()) + "," + juce::String(bounds.getY()) + " "
            + juce::String(bounds.getWidth()) + "x" + juce::String(bounds.getHeight()));
        nextWindowY = bounds.getBottom();
    }
    say("loaded " + juce::String(options.count) + " instances");

    juce::CriticalSection lock;
    AudioThread audio(instances, lock);
    audio.startThread(juce::Thread::Priority::highest);
    {
        InputLines input(options.closeOnInput);
        const Closer closer(instances, lock, { options.closeOrder.begin(), options.closeOrder.end() }, options.stepMs,
                            options.closeOnInput ? &input : nullptr);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    audio.stopThread(2000);
    for (auto& instance : instances)
        instance.window.reset();

    const int altered = audio.alteredBlocks();
    say("passthrough: " + (altered == 0 ? juce::String("bit-exact in every instance") : "altered in " + juce::String(altered) + " blocks"));
    return altered == 0 ? 0 : 1;
}

} // namespace velmora::host
