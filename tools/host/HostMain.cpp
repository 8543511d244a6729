// velmora_host: loads a VST3 bundle headless, as a host would, and reports what it sees or
// streams audio through it.

#include "Commands.h"
#include "common/CommandLine.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr const char* kUsage = R"(usage: velmora_host COMMAND BUNDLE [options]

  info BUNDLE                      name, vendor, version, category, bus layouts, parameters
  state BUNDLE [--set INDEX=TEXT]... [--load FILE] [--save FILE]
                                   sets, restores or saves the state, then prints the parameters
  stream BUNDLE [--wav FILE | --tone HZ:DBFS:SECONDS] [--rate HZ] [--channels 1|2]
                [--block N] [--realtime [--start-at EPOCH_MS]] [--check-passthrough]
                                   streams audio block by block through the plug-in
  editor BUNDLE [--seconds S]      opens the plug-in's window for S seconds (2), prints its size
  instances BUNDLE [--count N] [--close-order I,J,...] [--step-ms MS]
                                   loads N instances (16), streams audio through all of them and
                                   closes them in the given order, one every MS (1000)
)";
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    using namespace velmora::host;
    return velmora::tools::runCommand(velmora::tools::argumentsOf(argc, argv),
                                      { { "info", runInfo }, { "state", runState }, { "stream", runStream }, { "editor", runEditor }, { "instances", runInstances } }, kUsage);
}
