#include "WindowMeasurements.h"

#include "editor/BalanceEditor.h"
#include "measurement/Percentile.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"
#include "player/StagedPlugin.h"
#include "tests/editor/WindowRepaints.h"

#include <ctime>
#include <unistd.h>

namespace velmora::bench
{
namespace
{
using Clock = std::chrono::steady_clock;

std::vector<Figure> medianAndWorst(const juce::String& what, const std::vector<double>& ms, const juce::String& medianTarget,
                                   const juce::String& worstTarget)
{
    return { { what + ", median", measurement::percentile(ms, 0.5), "ms of CPU", medianTarget },
             { what + ", worst", *std::max_element(ms.begin(), ms.end()), "ms of CPU", worstTarget } };
}

// The CPU time the calling thread has used, in milliseconds: on a shared machine, steadier than
// the wall clock, which also counts the time other processes ran.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One tick of the window's timer and the painting of what it marked: its CPU time.
double tickAndRepaint(editor::BalanceEditor& editor, test::WindowRepaints& window)
{
    const double start = threadCpuMs();
    editor.refresh();
    window.paintPending();
    return threadCpuMs() - start;
}

// A window of the editor's size that paints once and then idles: what any JUCE window costs.
class IdleWindow final : public juce::Component
{
public:
    IdleWindow()
    {
        setSize(editor::BalanceEditor::kWidth, editor::BalanceEditor::kHeight);
        setOpaque(true);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};

// Velmora's window on a processor of its own, as a host shows it.
class EditorWindow final : public juce::Component
{
public:
    explicit EditorWindow(std::unique_ptr<plugin::BalanceProcessor> processorToShow) : processor(std::move(processorToShow))
    {
        processor->prepareToPlay(48000.0, kBlockSize);
        editor = std::make_unique<editor::BalanceEditor>(*processor);
        setSize(editor->getWidth(), editor->getHeight());
        addAndMakeVisible(*editor);
    }

    plugin::BalanceProcessor& plugin() { return *processor; }

    static constexpr int kBlockSize = 480;

private:
    std::unique_ptr<plugin::BalanceProcessor> processor;
    std::unique_ptr<editor::BalanceEditor> editor;
};

// Sings into the window's processor in real time on a thread of its own, as a host's audio
// thread and the player would: 10 ms blocks of a swelling tone, the player's levels every 100 ms,
// and a measurement running.
class RealTimeSinger final : private juce::Thread
{
public:
    explicit RealTimeSinger(plugin::BalanceProcessor& processorToFeed) : juce::Thread("bench singer"), processor(processorToFeed)
    {
        for (int i = 0; i < 200 && processor.getLinkPort() == 0; ++i)
            juce::Thread::sleep(5);
        who = { processor.getInstanceId(), "bench", "song", "1", "bench" };
        link.ask(player::startMessage(who, player::quadraticGainCurve(), 50.0, 60.0), processor.getLinkPort());
        startThread();
    }

    ~RealTimeSinger() override { stopThread(1000); }

private:
    void run() override
    {
        juce::AudioBuffer<float> block(2, EditorWindow::kBlockSize);
        juce::MidiBuffer midi;
        const double blockMs = 1000.0 * block.getNumSamples() / 48000.0;
        const double startMs = juce::Time::getMillisecondCounterHiRes();
        for (int blocks = 0; ! threadShouldExit(); ++blocks)
        {
            const double levelDb = -20.0 + 6.0 * std::sin(blocks * 0.021);
            const auto amplitude = static_cast<float>(std::sqrt(2.0) * std::pow(10.0, levelDb / 20.0));
            for (int i = 0; i < block.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample(ch, i, amplitude * std::sin(0.03f * static_cast<float>(blocks * block.getNumSamples() + i)));
            processor.processBlock(block, midi);
            if (blocks % 10 == 0)
            {
                const player::WindowLevel level { blocks / 10.0, levelDb - 4.0, 0.0, true, true };
                link.send(player::monitorMessage(who, level), processor.getLinkPort());
                link.send(player::referenceMessage(who, level), processor.getLinkPort());
            }
            const double waitMs = startMs + (blocks + 1) * blockMs - juce::Time::getMillisecondCounterHiRes();
            if (waitMs > 0.0)
                juce::Thread::sleep(static_cast<int>(waitMs));
        }
    }

    plugin::BalanceProcessor& processor;
    player::PlayerLink link;
    player::PlayerIdentity who;
};

// One window to show, and what runs beside it while it is shown.
struct Showing
{
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<RealTimeSinger> singer;
};

// Shows each window in turn on the display while the message loop runs, and measures the
// message thread's CPU over `seconds` of each, after a second to settle. JUCE runs its message
// loop once a process, so the windows take turns inside it.
std::vector<double> messageThreadShares(std::vector<std::function<Showing()>> windows, double seconds)
{
    const auto messageThread = juce::String(static_cast<int>(::getpid())); // the main thread's id is the process's
    std::vector<double> shares;
    Showing shown;
    std::size_t next = 0;
    std::function<void()> showNext = [&] {
        shown = {};
        if (next == windows.size())
            return juce::MessageManager::getInstance()->stopDispatchLoop();
        shown = windows[next++]();
        shown.window->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        shown.window->setVisible(true);
        juce::Timer::callAfterDelay(1000, [&] {
            const double cpuBefore = threadCpuSeconds(messageThread);
            const auto start = Clock::now();
            juce::Timer::callAfterDelay(juce::roundToInt(seconds * 1000.0), [&, cpuBefore, start] {
                shares.push_back(100.0 * (threadCpuSeconds(messageThread) - cpuBefore) / (millisecondsSince(start) / 1000.0));
                showNext();
            });
        });
    };
    juce::MessageManager::callAsync(showNext);
    juce::MessageManager::getInstance()->runDispatchLoop();
    return shares;
}
} // namespace

std::vector<Figure> editorPaint(int ticks)
{
    // A minute of singing with the player, then a measurement: both curves fill the chart.
    player::StagedPlugin staged;
    staged.sing(62.0, false);
    staged.startMeasurement(60.0);
    staged.sing(1.0, true);
    editor::BalanceEditor editor(staged.processor());
    test::WindowRepaints window(editor);

    std::vector<double> whole, scrolling, idle;
    juce::Image image(juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    for (int i = 0; i < ticks / 4; ++i)
    {
        juce::Graphics g(image);
        const double start = threadCpuMs();
        editor.paintEntireComponent(g, true);
        whole.push_back(threadCpuMs() - start);
    }
    for (int i = 0; i < ticks; ++i)
    {
        staged.sing(0.1, true); // a tick after each new point, when most has changed
        scrolling.push_back(tickAndRepaint(editor, window));
    }

    // No audio and no player: a full history of silent points, and more coming.
    plugin::ManualClock clock;
    plugin::BalanceProcessor idleProcessor(clock);
    for (std::size_t points = 1; points <= plugin::LevelHistory::kCapacity; ++points)
    {
        clock.advance(100.0);
        while (idleProcessor.getChartSnapshot().points.size() < points)
            juce::Thread::sleep(1); // the worker's next turn appends one
    }
    editor::BalanceEditor idleEditor(idleProcessor);
    test::WindowRepaints idleWindow(idleEditor);
    for (int i = 0; i < ticks; ++i)
    {
        clock.advance(40.0);
        idle.push_back(tickAndRepaint(idleEditor, idleWindow));
    }

    auto figures = medianAndWorst("editor tick and repaint, idle", idle, "< 0.4 ms", "< 4 ms");
    for (auto&& f : medianAndWorst("editor tick and repaint after a new point, both curves scrolling", scrolling, "< 0.4 ms", "< 4 ms"))
        figures.push_back(f);
    for (auto&& f : medianAndWorst("editor paint of the whole window again, its plot kept", whole, "", ""))
        figures.push_back(f);
    return figures;
}

std::vector<Figure> windowCpu(double seconds, int rounds)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        return {};

    const std::vector<std::function<Showing()>> kinds {
        [] { return Showing { std::make_unique<IdleWindow>(), nullptr }; },
        [] { return Showing { std::make_unique<EditorWindow>(std::make_unique<plugin::BalanceProcessor>()), nullptr }; },
        [] {
            auto window = std::make_unique<EditorWindow>(std::make_unique<plugin::BalanceProcessor>());
            auto singer = std::make_unique<RealTimeSinger>(window->plugin());
            return Showing { std::move(window), std::move(singer) };
        },
    };
    std::vector<std::function<Showing()>> turns;
    for (int round = 0; round < rounds; ++round)
        turns.insert(turns.end(), kinds.begin(), kinds.end());
    const auto shares = messageThreadShares(turns, seconds);

    std::vector<double> best(kinds.size(), 100.0);
    for (std::size_t i = 0; i < shares.size(); ++i)
        best[i % kinds.size()] = std::min(best[i % kinds.size()], shares[i]);
    return { { "window on screen, message thread CPU: an idle JUCE window", best[0], "% of one core", "" },
             { "Velmora's window, idle, above an idle JUCE window", best[1] - best[0], "% of one core", "<= 1 %" },
             { "Velmora's window, both curves scrolling, above an idle JUCE window", best[2] - best[0], "% of one core", "<= 1 %" } };
}

} // namespace velmora::bench
