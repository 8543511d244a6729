// velmora_host: loads a VST3 bundle headless, as a host would, and reports what it sees or
// streams audio through it.

#include "Commands.h"

#include "common/ToolOptions.h"

#include <juce_events/juce_events.h>

#include <tuple>

namespace
{
using namespace velmora;
using tools::addFlag;
using tools::addNumber;
using tools::addText;

// The upper limit of --count, checked while parsing and so before the first instance is loaded.
constexpr int kMostInstances = 64;

// "HZ:DBFS:SECONDS", each a number within its range.
std::optional<host::ToneSpec> readTone(const std::string& text)
{
    // "200:-20:2" splits into 200 Hz, -20 dBFS and 2 seconds, while "200:-20" has only two parts
    // and is refused.
    const auto parts = juce::StringArray::fromTokens(juce::String(text), ":", {});
    if (parts.size() != 3)
        return std::nullopt;
    const auto hz = plugin::text::parseFiniteNumber(parts[0].toStdString());
    const auto dbfs = plugin::text::parseFiniteNumber(parts[1].toStdString());
    const auto seconds = plugin::text::parseFiniteNumber(parts[2].toStdString());
    // Each value is tested for presence before it is dereferenced, so a part that is not a number
    // ends the check there. A level of 0 dBFS is allowed, but a frequency or length of 0 is not.
    if (! hz || *hz <= 0.0 || *hz > 20000.0 || ! dbfs || *dbfs < -120.0 || *dbfs > 0.0 || ! seconds || *seconds <= 0.0 || *seconds > 3600.0)
        return std::nullopt;
    return host::ToneSpec { *hz, *dbfs, *seconds };
}

// "IN:OUT", each 1 (mono) or 2 (stereo).
std::optional<std::pair<int, int>> readArrangement(const std::string& text)
{
    const auto parts = juce::StringArray::fromTokens(juce::String(text), ":", {});
    // Compares the text and not a number, so "01" or "+2" is refused and getIntValue below can
    // yield only 1 or 2.
    const auto isWidth = [](const juce::String& part) { return part == "1" || part == "2"; };
    if (parts.size() != 2 || ! isWidth(parts[0]) || ! isWidth(parts[1]))
        return std::nullopt;
    return std::pair { parts[0].getIntValue(), parts[1].getIntValue() };
}

// "I,J,...": whole numbers from 0; "" for none.
std::optional<std::vector<int>> readIndices(const std::string& text)
{
    // Empty text has no tokens, so the loop is skipped and the result is an empty list, distinct
    // from the nullopt that marks bad text. The upper bound depends on --count, so main checks it.
    std::vector<int> indices;
    for (const auto& part : juce::StringArray::fromTokens(juce::String(text), ",", {}))
    {
        const auto index = tools::detail::readNumber<int>(part.toStdString());
        if (! index || *index < 0)
            return std::nullopt;
        indices.push_back(*index);
    }
    return indices;
}

// "INDEX=TEXT", INDEX a whole number from 0 and TEXT a number as a knob reads what is typed
// into it, "-50,5 dB" say: what a knob would not read is refused before the plug-in is loaded.
bool isSetting(const std::string& text)
{
    // The first '=' divides the text: "3=-6" is index 3 and the typed text "-6". An index that
    // does not parse becomes -1 and fails the same test as a negative one. Whether the plug-in has
    // such a parameter cannot be told here, as it is not loaded yet.
    const auto equals = text.find('=');
    return equals != std::string::npos && tools::detail::readNumber<int>(text.substr(0, equals)).value_or(-1) >= 0
        && plugin::text::parseTypedDb(std::string_view(text).substr(equals + 1));
}

// The option keeps a reference to `bundle` and writes to it during parsing, so the string must
// live until then. The app owns the returned command.
CLI::App* addCommand(CLI::App& app, const char* name, const char* description, std::string& bundle)
{
    auto* command = app.add_subcommand(name, description);
    command->add_option("BUNDLE", bundle, "the VST3 bundle (Velmora.vst3)")->required();
    return command;
}

void addSettings(CLI::App& command, host::ParameterSettings& settings)
{
    // A repeated --set appends to the vector, which keeps the settings in the order given. A CLI11
    // validator returns an empty string to accept a value and the error message to refuse it.
    command.add_option("--set", settings, "sets parameter INDEX to TEXT, a number of dB typed as a host's generic editor types it; repeatable")
        ->type_name("INDEX=TEXT")
        ->check(CLI::Validator([](const std::string& text) { return isSetting(text) ? std::string() : "'" + text + "' is not INDEX=TEXT, TEXT a number of dB"; }, "", "setting"));
}
} // namespace

int main(int argc, char* argv[])
{
    // Sets up JUCE's message manager on this thread, which the editor and instances commands need
    // for their dispatch loops. Declared first, it is destroyed last, after all else in main.
    const juce::ScopedJuceInitialiser_GUI juce;

    CLI::App app("Loads a VST3 bundle headless, as a host would, and reports what it sees or streams audio through it.", "velmora_host");
    // Exactly one command has to be given, which lets the code after the last parsed() test take
    // it to be "instances".
    app.require_subcommand(1);

    std::string infoBundle;
    auto* info = addCommand(app, "info", "name, vendor, version, category, bus layouts, parameters", infoBundle);

    host::StateOptions state;
    auto* stateCommand = addCommand(app, "state", "sets, restores or saves the state, then prints the parameters", state.bundle);
    addSettings(*stateCommand, state.settings);
    addText(*stateCommand, "--load", state.load, "restores the state from this file first");
    addText(*stateCommand, "--save", state.save, "saves the state into this file last");
    addText(*stateCommand, "--locale", state.locale, "runs with this C and C++ locale (de_DE.UTF-8, say), as a host set to that language does",
            CLI::Validator([](const std::string& name) { return host::isKnownLocale(name) ? std::string() : "no locale named " + name + " here"; }, "", "locale"));

    host::StreamOptions stream;
    // Held as text until parsing is over; the validator only tests it, and the conversion into
    // stream.tone follows below.
    std::string tone;
    auto* streamCommand = addCommand(app, "stream", "streams audio block by block through the plug-in", stream.bundle);
    // The pointer is kept so that --tone can exclude this option: giving both is a usage error,
    // and giving neither leaves the default sine.
    auto* wav = addText(*streamCommand, "--wav", stream.wav, "plays this WAV file");
    addText(*streamCommand, "--tone", tone, "plays a sine, HZ:DBFS:SECONDS, its level an RMS level (default 200:-20:2)",
            CLI::Validator([](const std::string& t) { return readTone(t) ? std::string() : "'" + t + "' is not HZ:DBFS:SECONDS (1 to 20000 Hz, -120 to 0 dBFS RMS, up to 3600 s)"; }, "", "tone"))
        ->excludes(wav);
    // Applies to the sine alone, as a WAV source reports the rate of its file.
    addNumber(*streamCommand, "--rate", stream.sampleRate, 8000.0, 384000.0, "the sample rate of the sine, Hz");
    addNumber(*streamCommand, "--channels", stream.channels, 1, 2, "the bus: 1 mono, 2 stereo");
    addNumber(*streamCommand, "--block", stream.blockSize, 1, 8192, "samples per block");
    auto* realtime = addFlag(*streamCommand, "--realtime", stream.realtime, "plays in real time, not as fast as possible");
    tools::addMomentNearNow(*streamCommand, "--start-at", stream.startAtEpochMs, "with --realtime: the first block's wall-clock time, ms since 1970, waited for")
        ->needs(realtime);
    addFlag(*streamCommand, "--check-passthrough", stream.checkPassthrough,
            "checks that the audio leaves bit-exact (with --ask: on the channels of the output arrangement, silence on the others)");
    // Stays empty without --ask, which leaves askedInputs at 0 and so the direct VST3 path off.
    std::string arrangement;
    addText(*streamCommand, "--ask", arrangement,
            "asks the plug-in itself, through VST3, for IN:OUT channels (1 mono, 2 stereo), prints its answer, then hands it --channels "
            "channels on each bus whatever it answered, as Ardour 7 does (2:1 on a mono track with strict I/O)",
            CLI::Validator([](const std::string& t) { return readArrangement(t) ? std::string() : "'" + t + "' is not IN:OUT, each 1 or 2"; }, "", "arrangement"));
    addSettings(*streamCommand, stream.settings);

    std::string editorBundle;
    double editorSeconds = 2.0;
    auto* editor = addCommand(app, "editor", "opens the plug-in's window for a while and prints its size", editorBundle);
    addNumber(*editor, "--seconds", editorSeconds, 0.1, 600.0, "how long the window stays open");

    host::InstancesOptions instances;
    auto* instancesCommand = addCommand(app, "instances", "loads many instances, streams audio through all and closes them in order",
                                        instances.bundle);
    addNumber(*instancesCommand, "--count", instances.count, 1, kMostInstances, "how many instances to load");
    std::string closeOrder;
    addText(*instancesCommand, "--close-order", closeOrder, "the instances to close, in order, as I,J,...",
            CLI::Validator([](const std::string& t) { return readIndices(t) ? std::string() : "'" + t + "' is not a list I,J,... of whole numbers"; }, "", "indices"));
    // Kept for the exclusion below: with --close-on-input the lines set the pace, so a step time
    // would have no effect.
    auto* step = addNumber(*instancesCommand, "--step-ms", instances.stepMs, 1, 60'000, "the time between two closes, ms");
    addFlag(*instancesCommand, "--close-on-input", instances.closeOnInput,
            "closes the next instance at each line on standard input, and ends when the input ends")
        ->excludes(step);
    addFlag(*instancesCommand, "--windows", instances.windows,
            "opens each instance's window too, one under the other from the top-left corner, each announced as \"window INDEX at X,Y WxH\"");

    // The presence of a status ends the run, not its value, so a status of 0 returns here too.
    if (const auto exit = tools::parse(app, argc, argv))
        return *exit;

    if (info->parsed())
        return host::runInfo(infoBundle);
    if (stateCommand->parsed())
        return host::runState(state);
    if (streamCommand->parsed())
    {
        // The validator has already run readTone on this same text, so the result holds a value.
        if (! tone.empty())
            stream.tone = *readTone(tone);
        // Sets both counts at once, each 1 or 2 after the validator, so askedInputs > 0 holds from
        // here.
        if (! arrangement.empty())
            std::tie(stream.askedInputs, stream.askedOutputs) = *readArrangement(arrangement);
        return host::runStream(stream);
    }
    if (editor->parsed())
        return host::runEditor(editorBundle, editorSeconds);
    // Without --close-order the list is empty, so no instance is closed during the run and all of
    // them go when it ends.
    instances.closeOrder = readIndices(closeOrder).value_or(std::vector<int>());
    // Checked after parsing because --count may come later on the command line than --close-order.
    // With --count 4, indices 0 to 3 pass and 4 is refused. The closing code uses them as vector
    // indices without another check, so this loop has to stay ahead of runInstances.
    for (const int index : instances.closeOrder)
        if (index < 0 || index >= instances.count)
            return tools::reportUsageError("--close-order: " + juce::String(index) + " is not an instance (0 to " + juce::String(instances.count - 1) + ")");
    return host::runInstances(instances);
}
