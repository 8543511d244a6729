// velmora-host: loads a VST3 bundle headless, as a host would, and reports what it sees or
// streams audio through it.

#include "Commands.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr const char* kUsage = R"(usage: velmora-host COMMAND BUNDLE [options]

  info BUNDLE                      name, vendor, version, category, bus layouts, parameters
  state BUNDLE [--set INDEX=TEXT]... [--load FILE] [--save FILE]
                                   sets, restores or saves the state, then prints the parameters
  stream BUNDLE [--wav FILE | --tone HZ:DBFS:SECONDS] [--rate HZ] [--channels 1|2]
                [--block N] [--realtime [--start-at EPOCH_MS]] [--check-passthrough]
                                   streams audio block by block through the plug-in
)";
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    const auto command = args[0];
    args.remove(0);
    if (args.isEmpty())
    {
        std::cerr << kUsage;
        return 2;
    }

    if (command == "info")
        return velmora::host::runInfo(args);
    if (command == "state")
        return velmora::host::runState(args);
    if (command == "stream")
        return velmora::host::runStream(args);

    std::cerr << kUsage;
    return 2;
}
