/*
 * Prints what a host can learn from a plug-in without playing audio: its identity, buses, accepted
 * layouts and parameters, as lines of text on standard output. runInfo loads the bundle into a
 * session, reads the facts from the session's description and live instance, and lets the session
 * go on return. A bundle that does not load ends the command with the loader's error before a line
 * is printed.
 */
#include "Commands.h"
#include "PluginSession.h"

#include "common/ToolOptions.h"

#include <iostream>

namespace velmora::host
{
namespace
{
using Set = juce::AudioChannelSet;

struct NamedLayout
{
    const char* name;
    Set input, output;
};

void printLayouts(juce::AudioPluginInstance& plugin)
{
    // A fixed set of probes. A refused layout is a result to print and leaves the exit status at
    // 0.
    const NamedLayout layouts[] = { { "mono->mono", Set::mono(), Set::mono() },
                                    { "stereo->stereo", Set::stereo(), Set::stereo() },
                                    { "mono->stereo", Set::mono(), Set::stereo() },
                                    { "stereo->mono", Set::stereo(), Set::mono() },
                                    { "stereo->5.1", Set::stereo(), Set::create5point1() },
                                    { "5.1->5.1", Set::create5point1(), Set::create5point1() },
                                    { "7.1->7.1", Set::create7point1(), Set::create7point1() } };
    for (const auto& l : layouts)
    {
        // Built anew for each row, because add() appends: a reused layout would have two buses
        // each way on the second row. The check only asks and does not switch the instance to the
        // layout.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(l.input);
        layout.outputBuses.add(l.output);
        std::cout << "layout " << l.name << ": " << (plugin.checkBusesLayoutSupported(layout) ? "supported" : "refused") << "\n";
    }
}
} // namespace

int runInfo(const std::string& bundle)
{
    juce::String error;
    const auto session = loadPlugin(bundle, 48000.0, 512, error);
    if (session == nullptr)
        return tools::reportError(error);

    const auto& d = session->description;
    auto& plugin = *session->instance;
    std::cout << "name: " << d.name << "\n"
              << "vendor: " << d.manufacturerName << "\n"
              << "version: " << d.version << "\n"
              << "category: " << d.category << "\n"
              << "input bus: " << plugin.getBus(true, 0)->getName() << "\n"
              << "output bus: " << plugin.getBus(false, 0)->getName() << "\n"
              << "midi: " << (plugin.acceptsMidi() || plugin.producesMidi() ? "yes" : "no") << "\n"
              << "latency: " << plugin.getLatencySamples() << "\n"
              << "tail: " << plugin.getTailLengthSeconds() << "\n"
              << "programs: " << plugin.getNumPrograms() << "\n";
    printLayouts(plugin);

    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // Values are normalised, so 0.0 and 1.0 are the two ends of the range and getText turns
        // them into the plug-in's own wording. The 100 and 32 are the maximum lengths asked for,
        // in characters.
        const auto* p = parameters[i];
        std::cout << "parameter " << i << ": " << p->getName(100) << " [" << p->getText(0.0f, 32) << " .. "
                  << p->getText(1.0f, 32) << "] default " << p->getText(p->getDefaultValue(), 32)
                  << " steps " << p->getNumSteps() << "\n";
    }
    return 0;
}

} // namespace velmora::host
