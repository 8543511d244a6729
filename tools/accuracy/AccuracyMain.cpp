// velmora_accuracy: how right the recommendation is. Runs the plug-in's analysis and
// measurement offline over demo songs sung at known level offsets, latencies, reverb and noise,
// and writes the error of the recommended gain against the truth as a Markdown table.

#include "common/CommandLine.h"
#include "demo/DemoMaterial.h"
#include "player/OfflineMeasurement.h"

#include <iostream>

namespace
{
using namespace velmora;

struct Scenario
{
    double offsetDb, latencyMs;
    bool reverb;
    double noiseDbfs;
};

struct Summary
{
    double worstErrorDb = 0.0;
    int failures = 0;

    void add(double errorDb) { worstErrorDb = std::max(worstErrorDb, std::abs(errorDb)); }
};

// The recommended effective gain in dB.
double recommendedGainDb(const juce::var& result)
{
    return 20.0 * std::log10(static_cast<double>(result["targetEffectiveGain"]));
}

juce::String row(const Scenario& s, const MeasurementSession& m)
{
    const auto head = juce::String::formatted("| %+5.1f | %3.0f | %s | %4.0f | ", s.offsetDb, s.latencyMs, s.reverb ? "on " : "off", s.noiseDbfs);
    if (m.state != "complete")
        return head + "— | — | — | — | " + m.code + " |";
    const auto& r = m.result;
    return head + juce::String::formatted("%+5.2f | %+4d | %4.1f | %4.1f | %s |", recommendedGainDb(r) - s.offsetDb,
                                          static_cast<int>(r["alignmentMs"]), static_cast<double>(r["spreadDb"]),
                                          static_cast<double>(r["usedSeconds"]), m.code.toRawUTF8());
}
} // namespace

int main(int argc, char* argv[])
{
    const auto args = tools::argumentsOf(argc, argv);
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile(tools::optionValue(args, "out", "docs/accuracy.md"));

    // The original vocal sits low enough for a singer 12 dB louder to stay clear of clipping.
    constexpr double kSongSeconds = 26.0, kStartSeconds = 2.0, kDurationSeconds = 20.0, kSongLevelDb = -28.0;
    const auto original = demo::separatedVocal(kSongSeconds, 48000.0, kSongLevelDb);
    const player::ReferenceTrack reference(original);

    juce::String table;
    std::map<juce::String, Summary> summaries;
    for (const double noise : { -80.0, -50.0 })
        for (const bool reverb : { false, true })
            for (const double latency : { 0.0, 100.0, 250.0, 400.0 })
                for (const double offset : { -12.0, -6.0, 0.0, 6.0, 12.0 })
                {
                    const Scenario s { offset, latency, reverb, noise };
                    demo::SingerPath path { offset, latency, reverb ? -16.0 : -200.0, noise };
                    player::MeasurementSettings settings;
                    settings.startSeconds = kStartSeconds;
                    settings.durationSeconds = kDurationSeconds;
                    const auto outcome = player::measureOffline(demo::liveVocalBus(original, path), reference, settings).session;
                    table << row(s, outcome) << "\n";
                    auto& summary = summaries[juce::String::formatted("reverb %s, noise %.0f dBFS", reverb ? "on" : "off", noise)];
                    if (outcome.state == "complete")
                        summary.add(recommendedGainDb(outcome.result) - offset);
                    else
                        ++summary.failures;
                    std::cerr << "." << std::flush;
                }
    std::cerr << "\n";

    juce::String doc;
    doc << "# Accuracy of the recommendation\n\n"
        << "Regenerate with `./scripts/accuracy.sh`.\n\n"
        << "Each row is one offline measurement of 20 s with the plug-in's own code (level analyzer, request handling, "
           "worker turns, alignment and recommendation) over the demo song: the singer sings the separated vocal at a known "
           "level offset and latency, with or without a reverb (wet at -16 dB) and with room noise. The original vocal's "
           "phrases swell around -28 dBFS RMS; the voice gate stays at its default of -45 dBFS. The error is the "
           "recommended effective gain in dB minus the true offset; the path calibration is 0 dB.\n\n"
        << "| condition | worst error (dB) | failed |\n|---|---|---|\n";
    for (const auto& [condition, summary] : summaries)
        doc << "| " << condition << " | " << juce::String(summary.worstErrorDb, 2) << " | " << summary.failures << " |\n";
    doc << "\n| offset (dB) | latency (ms) | reverb | noise (dBFS) | error (dB) | alignment (ms) | spread (dB) | used (s) | code |\n"
        << "|---|---|---|---|---|---|---|---|---|\n"
        << table;

    if (! output.replaceWithText(doc, false, false, "\n"))
        return tools::reportError("cannot write " + output.getFullPathName());
    std::cout << "wrote " << output.getFullPathName() << "\n";
    return 0;
}
