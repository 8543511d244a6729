#include "SystemMeasurements.h"

#include "measurement/Percentile.h"
#include "player/GainCurves.h"
#include "player/StagedPlugin.h"

#include <thread>

namespace velmora::bench
{
namespace
{
using Clock = std::chrono::steady_clock;

// The process's threads (Linux), each a folder of /proc/self/task.
juce::StringArray threads()
{
    juce::StringArray ids;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        ids.add(task.getFileName());
    return ids;
}

// The threads that `make` starts, its processors' workers: those that are new after it ran.
template <typename MakeProcessors>
auto withWorkerThreads(MakeProcessors&& make, juce::StringArray& workers)
{
    { auto warmUp = make(); } // JUCE's own threads start with the first processor
    const auto before = threads();
    auto processors = make();
    juce::Thread::sleep(50);
    workers.clear();
    for (const auto& thread : threads())
        if (! before.contains(thread))
            workers.add(thread);
    return processors;
}

double cpuSecondsOf(const juce::StringArray& workers)
{
    double total = 0.0;
    for (const auto& worker : workers)
        total += threadCpuSeconds(worker);
    return total;
}

// The workers' CPU time together, as a share of one core, while `whileWaiting` runs in a loop.
double workersShareOver(const juce::StringArray& workers, double seconds, const std::function<void()>& whileWaiting)
{
    const double before = cpuSecondsOf(workers);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end)
        whileWaiting();
    return 100.0 * (cpuSecondsOf(workers) - before) / seconds;
}

void idle() { juce::Thread::sleep(100); }

} // namespace

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuSeconds(const juce::String& thread)
{
    const auto schedstat = juce::File("/proc/self/task").getChildFile(thread).getChildFile("schedstat").loadFileAsString();
    return schedstat.upToFirstOccurrenceOf(" ", false, false).getDoubleValue() / 1e9; // nanoseconds
}

std::vector<Figure> workerCpu(double seconds)
{
    std::vector<Figure> figures;
    juce::StringArray workers;
    {
        const auto idleProcessor = withWorkerThreads([] { return std::make_unique<plugin::BalanceProcessor>(); }, workers);
        figures.push_back({ "link worker CPU, idle", workersShareOver(workers, seconds, idle), "% of one core", "<= 1 %" });
    }

    // Singing with a player: audio on this thread, the player's datagrams and polls in 100 ms
    // steps, the clock moved on by hand.
    const auto staged = withWorkerThreads([] { return std::make_unique<player::StagedPlugin>(); }, workers);
    staged->startMeasurement(60.0);
    const auto share = workersShareOver(workers, seconds, [&] { staged->sing(0.1, true); });
    figures.push_back({ "link worker CPU, measuring", share, "% of one core", "" });
    return figures;
}

std::vector<Figure> sixteenWorkersCpu(double seconds)
{
    juce::StringArray workers;
    const auto instances = withWorkerThreads([] {
        std::vector<std::unique_ptr<plugin::BalanceProcessor>> sixteen;
        for (int i = 0; i < 16; ++i)
            sixteen.push_back(std::make_unique<plugin::BalanceProcessor>());
        return sixteen;
    }, workers);
    return { { "link workers of 16 idle instances, CPU together", workersShareOver(workers, seconds, idle), "% of one core", "" } };
}

std::vector<Figure> pollRoundTrip(int polls)
{
    plugin::BalanceProcessor processor;
    for (int i = 0; i < 200 && processor.getLinkPort() == 0; ++i)
        juce::Thread::sleep(5);
    player::PlayerLink link;
    const player::PlayerIdentity who { processor.getInstanceId(), "bench", "song", "1", "bench" };
    link.ask(player::startMessage(who, player::quadraticGainCurve(), 50.0, 60.0), processor.getLinkPort());

    juce::Random random(7);
    std::vector<double> roundTrips;
    for (int i = 0; i < polls; ++i)
    {
        juce::Thread::sleep(random.nextInt(11)); // land anywhere in the worker's turn
        const auto start = Clock::now();
        if (link.ask(player::pollMessage(who), processor.getLinkPort()).isObject())
            roundTrips.push_back(millisecondsSince(start));
    }
    return { { "poll round trip, median", measurement::percentile(roundTrips, 0.5), "ms", "<= 8 ms" },
             { "poll round trip, 99th percentile", measurement::percentile(roundTrips, 0.99), "ms", "<= 15 ms" } };
}

} // namespace velmora::bench
