/*
 * Measures a recorded take against a separated vocal, both read from WAV files, then writes an
 * optional plot and reports the result. readAnalysis collects the readers, settings and report
 * options into one Analysis and checks them, so measuring starts only once every input has passed.
 * The first failure ends the run with its reason in `error`.
 */
#include "AnalysisPlot.h"
#include "MeasurementReport.h"
#include "OfflineMeasurement.h"
#include "PlayerCommands.h"

#include "common/FileWriting.h"
#include "common/ToolOptions.h"

#include <iostream>

namespace velmora::player
{
namespace
{
// Owns both readers, which runAnalyze passes on by reference, so it has to stay alive through the
// measurement. The unique pointers make it movable but not copyable.
struct Analysis
{
    std::unique_ptr<juce::AudioFormatReader> take, vocal;
    MeasurementSettings settings;
    ReportOptions report;
};

// Returns null both when the file cannot be opened and when it has no channels or more than two;
// `what` names the file's role in the message.
std::unique_ptr<juce::AudioFormatReader> openAudio(const std::string& path, const char* what, juce::String& error)
{
    auto reader = openWavFile(juce::File::getCurrentWorkingDirectory().getChildFile(path), error);
    if (reader != nullptr && (reader->numChannels < 1 || reader->numChannels > 2))
    {
        error = juce::String(path) + " has " + juce::String(reader->numChannels) + " channels; the " + what + " must be mono or stereo, as the vocal bus is";
        return nullptr;
    }
    return reader;
}

double seconds(const juce::AudioFormatReader& audio)
{
    // For example, 480000 samples at 48000 Hz give 10.0 s.
    return static_cast<double>(audio.lengthInSamples) / audio.sampleRate;
}

// Whether both files hold the stretch, at one rate, as a measurement needs them.
bool checkFiles(const Analysis& a, juce::String& error)
{
    const auto& s = a.settings;
    // A stretch may end exactly where a file does: from 10 s for 20 s needs both files to last at
    // least 30 s. If both are too short, the message names the take.
    const double end = s.startSeconds + s.durationSeconds;
    const auto& take = *a.take;
    const auto& vocal = *a.vocal;
    if (take.sampleRate != vocal.sampleRate)
        error = "the take is at " + juce::String(take.sampleRate) + " Hz and the separated vocal at " + juce::String(vocal.sampleRate)
              + " Hz; both must have the same rate";
    else if (end > seconds(take) || end > seconds(vocal))
        error = "the stretch from " + juce::String(s.startSeconds, 1) + " s to " + juce::String(end, 1) + " s lies beyond the "
              + (end > seconds(take) ? "take (" + juce::String(seconds(take), 1) : "separated vocal (" + juce::String(seconds(vocal), 1))
              + " s long)";
    // The result is read from `error` itself, so it must arrive empty; readAnalysis gets here only
    // after its earlier steps have succeeded.
    return error.isEmpty();
}

std::optional<Analysis> readAnalysis(const AnalyzeOptions& options, juce::String& error)
{
    // Each step runs only if the one before succeeded, which keeps the first reason in `error` and
    // lets the single test of `report` cover all three.
    auto take = openAudio(options.live, "take", error);
    auto vocal = take != nullptr ? openAudio(options.reference, "separated vocal", error) : nullptr;
    auto report = vocal != nullptr ? readReportOptions(options.report, error) : std::nullopt;
    if (! report)
        return std::nullopt;

    Analysis a { std::move(take), std::move(vocal), {}, std::move(*report) };
    // Taken from `a.report`, because the local `report` has just been moved from.
    a.settings.gainCurve = a.report.curve;
    a.settings.gateDb = options.gateDb;
    a.settings.pathOffsetDb = options.pathOffsetDb;
    a.settings.startSeconds = options.fromSeconds;
    a.settings.durationSeconds = options.durationSeconds;
    if (! checkFiles(a, error))
        return std::nullopt;
    return a;
}

bool writePlot(const juce::File& file, const OfflineMeasurement& measurement, double startSeconds, juce::String& error)
{
    const auto image = drawAnalysis(measurement.session, startSeconds);
    // The lambda returns whether the PNG encoder succeeded, so an encoding failure can be told
    // from a finished picture.
    if (tools::writeStreamBeside(file, [&image](juce::OutputStream& out) { return juce::PNGImageFormat().writeImageToStream(image, out); }))
        return true;
    error = "cannot write " + file.getFullPathName();
    return false;
}
} // namespace

int runAnalyze(const AnalyzeOptions& options)
{
    juce::String error;
    const auto analysis = readAnalysis(options, error);
    if (! analysis)
        return tools::reportError(error);

    const auto measurement = measureOffline(*analysis->take, ReferenceTrack(*analysis->vocal), analysis->settings);
    const auto plot = juce::File::getCurrentWorkingDirectory().getChildFile(options.plot);
    // The plot comes before the report: if it cannot be written, the run ends without reporting
    // the measurement.
    if (! options.plot.empty() && ! writePlot(plot, measurement, analysis->settings.startSeconds, error))
        return tools::reportError(error);
    return reportMeasurement(measurement.status, analysis->report);
}

} // namespace velmora::player
