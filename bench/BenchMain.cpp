// velmora_bench: every hot path of the plug-in, measured; writes the figures as Markdown.
//   velmora_bench [--out docs/benchmarks.md] [Google Benchmark flags]

#include "SystemMeasurements.h"
#include "WindowMeasurements.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <fstream>

namespace
{
using velmora::bench::Figure;

// Keeps each benchmark's result for the Markdown table, and prints as usual.
class RecordingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (! run.error_occurred)
                recorded.push_back(run);
    }

    std::vector<Run> recorded;
};

juce::String timeUnitName(benchmark::TimeUnit unit)
{
    switch (unit)
    {
        case benchmark::kNanosecond: return "ns";
        case benchmark::kMicrosecond: return juce::String::fromUTF8("µs");
        case benchmark::kMillisecond: return "ms";
        case benchmark::kSecond: return "s";
    }
    return {};
}

juce::String machine()
{
    const auto cpuInfo = juce::File("/proc/cpuinfo").loadFileAsString();
    const auto model = cpuInfo.fromFirstOccurrenceOf("model name", false, false).fromFirstOccurrenceOf(":", false, false)
                           .upToFirstOccurrenceOf("\n", false, false).trim();
    return model + ", " + juce::String(juce::SystemStats::getNumCpus()) + " cores, "
         + juce::String(juce::SystemStats::getMemorySizeInMegabytes() / 1024) + " GiB, " + juce::SystemStats::getOperatingSystemName();
}

// How much more a datagram of many new member names costs than an ordinary poll.
std::vector<Figure> manyNamesRatio(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
{
    const auto timeOf = [&](const char* name) {
        for (const auto& run : runs)
            if (run.benchmark_name() == name)
                return run.GetAdjustedRealTime();
        return 0.0;
    };
    const double poll = timeOf("readAndHandleDatagram/newNames:0"), manyNames = timeOf("readAndHandleDatagram/newNames:1");
    if (poll <= 0.0 || manyNames <= 0.0)
        return {};
    return { { "8 KB datagram of new member names, time against a poll", manyNames / poll, "times", "bounded (the pool never grows)" } };
}

juce::String markdown(const std::vector<benchmark::BenchmarkReporter::Run>& runs, const std::vector<Figure>& figures)
{
    juce::String doc;
    doc << "# Benchmarks\n\n"
        << "Regenerate with `./scripts/bench.sh`.\n\n"
        << "- Machine: " << machine() << "\n"
        << "- Compiler: " << __VERSION__ << "\n"
        << "- Build type: " << VELMORA_BUILD_TYPE << "\n"
        << "- Date: " << juce::Time::getCurrentTime().formatted("%Y-%m-%d") << "\n\n"
        << "## Micro-benchmarks\n\n"
        << "| benchmark | time per iteration | per sample frame | share of one core at 48 kHz |\n|---|---|---|---|\n";
    for (const auto& run : runs)
    {
        const auto perFrame = run.counters.find("ns_per_frame");
        doc << "| `" << run.benchmark_name() << "` | "
            << juce::String(run.GetAdjustedRealTime(), 3) << " " << timeUnitName(run.time_unit) << " | "
            << (perFrame != run.counters.end() ? juce::String(perFrame->second.value * 1e9, 2) + " ns | "
                                                     + juce::String(perFrame->second.value * 48000.0 * 100.0, 3) + " %"
                                               : juce::String(" |")) << " |\n";
    }
    doc << "\n## The running system\n\n| figure | value | target |\n|---|---|---|\n";
    for (const auto& f : figures)
        doc << "| " << f.what << " | " << juce::String(f.value, 3) << " " << f.unit << " | " << f.target << " |\n";
    return doc;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::String out;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (juce::String(argv[i]) == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto figures = manyNamesRatio(reporter.recorded);
    for (auto&& measured : { velmora::bench::workerCpu(10.0), velmora::bench::sixteenWorkersCpu(10.0),
                             velmora::bench::pollRoundTrip(1000), velmora::bench::editorPaint(250),
                             velmora::bench::windowCpu(20.0, 3) })
        figures.insert(figures.end(), measured.begin(), measured.end());
    for (const auto& f : figures)
        std::printf("%-40s %10.3f %s\n", f.what.toRawUTF8(), f.value, f.unit.toRawUTF8());

    if (out.isNotEmpty() && ! juce::File::getCurrentWorkingDirectory().getChildFile(out).replaceWithText(markdown(reporter.recorded, figures), false, false, "\n"))
        return 1;
    return 0;
}
