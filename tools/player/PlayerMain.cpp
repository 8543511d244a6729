// velmora_player: the player's side of the link, for trying Velmora without the karaoke player
// and as an example for player developers.

#include "GainCurves.h"
#include "OfflineMeasurement.h"
#include "PlayerCommands.h"

#include "common/ToolOptions.h"
#include "link/LinkProtocol.h"
#include "link/ValueChecks.h"
#include "plugin/ParameterLayout.h"

#include <juce_events/juce_events.h>

#include <csignal>

namespace
{
using namespace velmora;
using tools::addFlag;
using tools::addNumber;
using tools::addText;

// A gain curve the plug-in takes: a built-in one or a file of 101 gains (GainCurves.h).
const CLI::Validator kCurve(
    [](const std::string& choice) {
        juce::String error;
        // A CLI11 validator accepts with an empty string and refuses with any other text, which is
        // shown to the user. The gains are only checked here; readReportOptions loads them again
        // for use.
        return player::loadGainCurve(juce::String::fromUTF8(choice.c_str()), error) ? std::string() : error.toStdString();
    },
    "", "curve");

// What the plug-in takes as an identifier: 1 to 128 characters.
const CLI::Validator kIdentifier(
    [](const std::string& text) {
        return link::isValidIdentifier(juce::String::fromUTF8(text.c_str())) ? std::string() : "an identifier has 1 to 128 characters";
    },
    "", "identifier");

// Shared by monitor and measure. The options are bound by reference, so `o` must outlive the
// parsing.
void addSongOptions(CLI::App& command, player::SongOptions& o)
{
    addText(command, "--wav", o.wav, "the song's separated vocal (WAV)")->required();
    auto* instance = addText(command, "--instance", o.instanceId, "the instance to talk to, by its id (default: the only one)");
    // An instance is chosen by id or by port, not by both, and giving the two is a parse error.
    // The empty default text keeps the 0 that stands for any port, which lies outside the
    // permitted range, out of the help.
    addNumber(command, "--port", o.port, link::kFirstPort, link::kLastPort, "the instance to talk to, by its port")
        ->excludes(instance)
        ->default_str("");
    addText(command, "--song", o.songId, "the song's id (default: the WAV file's name)", kIdentifier);
    addText(command, "--revision", o.revision, "the playback and volume chain's revision", kIdentifier)->capture_default_str();
    addText(command, "--client", o.clientId, "the player's client id", kIdentifier)->capture_default_str();
    tools::addMomentNearNow(command, "--start-at", o.startAtEpochMs, "the song's start, wall-clock ms since 1970 (default: a moment from now)");
}

void addReportOptions(CLI::App& command, player::CurveChoice& o)
{
    addText(command, "--curve", o.curve, "the accompaniment's gain curve: linear, quadratic, cubic or a file of 101 gains", kCurve)
        ->capture_default_str();
    addFlag(command, "--json", o.printJson, "prints the raw status document too");
    // Stays without a value unless given, and the report then leaves out the expected volume. An
    // offset of 0 dB is therefore different from no offset.
    addNumber(command, "--expect-offset-db", o.expectedOffsetDb, -60.0, 60.0,
              "the singer's known level against the original, to print what it implies");
}
} // namespace

int main(int argc, char* argv[])
{
    // Lives until main returns, so JUCE stays initialised for every command.
    const juce::ScopedJuceInitialiser_GUI juce;
    // The handler does no more than set an atomic flag. The monitor and measure loops read it and
    // do the cancelling and printing on their own thread, where that is allowed.
    std::signal(SIGINT, [](int) { velmora::player::interrupted() = true; });

    CLI::App app("The player's side of the Velmora link, for trying the plug-in without the karaoke player.", "velmora_player");
    // Exactly one subcommand must be given, which is why the last return below needs no test.
    app.require_subcommand(1);
    app.footer("Ctrl-C during a measurement cancels it.");

    auto* discover = app.add_subcommand("discover", "lists the Velmora instances that answer on 39840-39855");

    // Each subcommand fills its own options object, declared here so that it is still alive when
    // the command runs after parsing.
    player::SongOptions monitorOptions;
    auto* monitor = app.add_subcommand("monitor", "streams the levels of the separated vocal to the live chart");
    addSongOptions(*monitor, monitorOptions);

    player::MeasureOptions m;
    auto* measure = app.add_subcommand("measure", "starts a measurement, streams the reference and polls");
    addSongOptions(*measure, m.song);
    addReportOptions(*measure, m.report);
    addNumber(*measure, "--percent", m.percent, 0.0, 100.0, "the accompaniment volume in use, percent");
    addNumber(*measure, "--duration", m.durationSeconds, link::kShortestMeasurementSeconds, link::kLongestMeasurementSeconds,
              "how long to measure, seconds");
    // With a lead of 0 the measurement starts at the end of the first window that is in time.
    addNumber(*measure, "--lead", m.leadSeconds, 0.0, 60.0, "how far into the song the measurement starts, seconds");

    const player::MeasurementSettings defaults;
    // Filled by position, so this must follow the order of the fields in AnalyzeOptions: three
    // paths, the report choice, then the four numbers. Those have no initialisers of their own and
    // take their defaults from MeasurementSettings, so that the command line and measureOffline
    // agree.
    player::AnalyzeOptions a { {}, {}, {}, {}, defaults.gateDb, defaults.pathOffsetDb, defaults.startSeconds, defaults.durationSeconds };
    auto* analyze = app.add_subcommand("analyze", "the same measurement at once, offline, from a take of the vocal bus and the separated vocal");
    addText(*analyze, "--live", a.live, "a take of the vocal bus (WAV)")->required();
    addText(*analyze, "--reference", a.reference, "the song's separated vocal (WAV)")->required();
    addReportOptions(*analyze, a.report);
    // The limits come from the plug-in's own parameter range, so a gate that the plug-in could not
    // be set to is refused here.
    addNumber(*analyze, "--gate", a.gateDb, static_cast<double>(plugin::kGateRange.lowest), static_cast<double>(plugin::kGateRange.highest),
              "the voice gate, dBFS");
    addNumber(*analyze, "--path-offset", a.pathOffsetDb, static_cast<double>(plugin::kPathOffsetRange.lowest),
              static_cast<double>(plugin::kPathOffsetRange.highest), "the path calibration, dB");
    // The lowest value is one window: 0.1 s gives start window 1, and measureOffline sends the
    // start at the end of window 0. A start at 0 would have no window before it.
    addNumber(*analyze, "--from", a.fromSeconds, 0.1, 3600.0, "where in the take the measurement starts, seconds (a whole 100 ms window in)");
    addNumber(*analyze, "--duration", a.durationSeconds, link::kShortestMeasurementSeconds, link::kLongestMeasurementSeconds,
              "how long to measure, seconds");
    addText(*analyze, "--plot", a.plot, "draws both level curves and the pairs into this PNG file");

    // A value means that the program is to end now with that exit status, before any command has
    // run. Without one the options are filled in and checked.
    if (const auto exit = tools::parse(app, argc, argv))
        return *exit;

    if (discover->parsed())
        return player::runDiscover();
    if (monitor->parsed())
        return player::runMonitor(monitorOptions);
    if (measure->parsed())
        return player::runMeasure(m);
    // Only analyze is left. It needs no running instance, as the plug-in's code is run over the
    // two files.
    return player::runAnalyze(a);
}
