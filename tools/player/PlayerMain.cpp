// velmora_player: the player's side of the link, for trying Velmora without the karaoke player
// and as an example for player developers.

#include "PlayerCommands.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace
{
constexpr const char* kUsage = R"(usage: velmora_player COMMAND [options]

  discover                         lists the Velmora instances that answer on 39840-39855
  monitor --wav VOCAL.wav          streams the levels of the separated vocal to the live chart
  measure --wav VOCAL.wav          starts a measurement, streams the reference and polls
          [--curve linear|quadratic|cubic|FILE] [--percent P] [--duration S] [--lead S]
          [--json] [--expect-offset-db DB]

  common:  [--instance ID | --port PORT] [--song ID] [--revision R] [--client ID]
           [--start-at EPOCH_MS]   the song's start on the wall clock (default: now)

  Ctrl-C during a measurement cancels it.
)";
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    std::signal(SIGINT, [](int) { velmora::player::interrupted() = true; });

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    const auto command = args[0];
    args.remove(0);

    if (command == "discover")
        return velmora::player::runDiscover(args);
    if (command == "monitor")
        return velmora::player::runMonitor(args);
    if (command == "measure")
        return velmora::player::runMeasure(args);
    std::cerr << kUsage;
    return 2;
}
