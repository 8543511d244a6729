#include "AnalysisPlot.h"
#include "MeasurementReport.h"
#include "OfflineMeasurement.h"
#include "PlayerCommands.h"

#include "common/CommandLine.h"
#include "plugin/ParameterLayout.h"

#include <iostream>

namespace velmora::player
{
namespace
{
using tools::optionValue;

struct Analysis
{
    AudioClip take, vocal;
    MeasurementSettings settings;
    ReportOptions report;
    juce::File plot;
};

std::optional<AudioClip> readAudio(const juce::StringArray& args, const char* option, const char* what, juce::String& error)
{
    const auto path = optionValue(args, option);
    if (path.isEmpty())
    {
        error = juce::String("--") + option + " " + what + ".wav is missing";
        return std::nullopt;
    }
    auto clip = readWav(juce::File::getCurrentWorkingDirectory().getChildFile(path), error);
    if (clip && (clip->channels.size() < 1 || clip->channels.size() > 2))
    {
        error = path + " has " + juce::String(clip->channels.size()) + " channels; the " + what + " must be mono or stereo, as the vocal bus is";
        return std::nullopt;
    }
    return clip;
}

double seconds(const AudioClip& clip)
{
    return static_cast<double>(clip.length()) / clip.sampleRate;
}

// Whether the stretch and the settings make a measurement the plug-in would take.
bool checkSettings(const Analysis& a, juce::String& error)
{
    const auto& s = a.settings;
    const double end = s.startSeconds + s.durationSeconds;
    if (a.take.sampleRate != a.vocal.sampleRate)
        error = "the take is at " + juce::String(a.take.sampleRate) + " Hz and the separated vocal at " + juce::String(a.vocal.sampleRate)
              + " Hz; both must have the same rate";
    else if (const auto refusal = durationRefusal(s.durationSeconds); refusal.isNotEmpty())
        error = refusal;
    else if (s.startSeconds < 0.1)
        error = "--from must be at least 0.1 s: the player starts a measurement after a whole 100 ms window";
    else if (end > seconds(a.take) || end > seconds(a.vocal))
        error = "the stretch from " + juce::String(s.startSeconds, 1) + " s to " + juce::String(end, 1) + " s lies beyond the "
              + (end > seconds(a.take) ? "take (" + juce::String(seconds(a.take), 1) : "separated vocal (" + juce::String(seconds(a.vocal), 1))
              + " s long)";
    else if (! plugin::kGateRange.contains(s.gateDb))
        error = "--gate must be -70 to -20 dBFS, as the plug-in's voice gate";
    else if (! plugin::kPathOffsetRange.contains(s.pathOffsetDb))
        error = "--path-offset must be -24 to +24 dB, as the plug-in's path calibration";
    return error.isEmpty();
}

std::optional<Analysis> readAnalysis(const juce::StringArray& args, juce::String& error)
{
    auto take = readAudio(args, "live", "take", error);
    auto vocal = take ? readAudio(args, "reference", "separated vocal", error) : std::nullopt;
    auto report = vocal ? readReportOptions(args, error) : std::nullopt;
    if (! report)
        return std::nullopt;

    Analysis a { std::move(*take), std::move(*vocal), {}, std::move(*report), {} };
    a.settings.gainCurve = a.report.curve;
    const auto number = [&](const char* option, double byDefault) { return optionValue(args, option, juce::String(byDefault)).getDoubleValue(); };
    a.settings.gateDb = number("gate", a.settings.gateDb);
    a.settings.pathOffsetDb = number("path-offset", a.settings.pathOffsetDb);
    a.settings.startSeconds = number("from", a.settings.startSeconds);
    a.settings.durationSeconds = number("duration", a.settings.durationSeconds);
    if (const auto plot = optionValue(args, "plot"); plot.isNotEmpty())
        a.plot = juce::File::getCurrentWorkingDirectory().getChildFile(plot);
    if (! checkSettings(a, error))
        return std::nullopt;
    return a;
}

bool writePlot(const juce::File& file, const OfflineMeasurement& measurement, double startSeconds, juce::String& error)
{
    const auto image = drawAnalysis(measurement.session, startSeconds);
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out))
        return true;
    error = "cannot write " + file.getFullPathName();
    return false;
}
} // namespace

int runAnalyze(const juce::StringArray& args)
{
    juce::String error;
    const auto analysis = readAnalysis(args, error);
    if (! analysis)
        return tools::reportError(error);

    const auto measurement = measureOffline(analysis->take, ReferenceTrack(analysis->vocal), analysis->settings);
    if (analysis->plot != juce::File() && ! writePlot(analysis->plot, measurement, analysis->settings.startSeconds, error))
        return tools::reportError(error);
    return reportMeasurement(measurement.status, analysis->report);
}

} // namespace velmora::player
