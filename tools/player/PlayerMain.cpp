// velmora_player: the player's side of the link, for trying Velmora without the karaoke player
// and as an example for player developers.

#include "PlayerCommands.h"

#include "common/CommandLine.h"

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
  analyze --live TAKE.wav --reference VOCAL.wav
                                   the same measurement at once, offline, from a take of the
          [--curve ...] [--gate DB] [--path-offset DB]   vocal bus and the separated vocal
          [--from S] [--duration S] [--json] [--plot FILE.png] [--expect-offset-db DB]

  common:  [--instance ID | --port PORT] [--song ID] [--revision R] [--client ID]
           [--start-at EPOCH_MS]   the song's start on the wall clock (default: now)

  Ctrl-C during a measurement cancels it.
)";
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    std::signal(SIGINT, [](int) { velmora::player::interrupted() = true; });
    using namespace velmora::player;
    return velmora::tools::runCommand(velmora::tools::argumentsOf(argc, argv),
                                      { { "discover", runDiscover }, { "monitor", runMonitor }, { "measure", runMeasure }, { "analyze", runAnalyze } }, kUsage);
}
