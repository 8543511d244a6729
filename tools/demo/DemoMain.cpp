// velmora_demo_material: writes the demo's two WAV files, the same on every run: the song's
// separated original vocal and the singer's live vocal bus at a known level offset.

#include "DemoMaterial.h"

#include "common/CommandLine.h"

#include <iostream>

int main(int argc, char* argv[])
{
    const auto args = velmora::tools::argumentsOf(argc, argv);
    if (args.isEmpty() || args[0].startsWith("--"))
    {
        std::cerr << "usage: velmora_demo_material OUT_DIR [--seconds S] [--offset-db DB] [--latency-ms MS]\n";
        return 2;
    }

    using velmora::tools::optionValue;
    velmora::demo::SingerPath path;
    path.levelOffsetDb = optionValue(args, "offset-db", juce::String(path.levelOffsetDb)).getDoubleValue();
    path.latencyMs = optionValue(args, "latency-ms", juce::String(path.latencyMs)).getDoubleValue();
    const double seconds = optionValue(args, "seconds", "30").getDoubleValue();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(args[0]);
    folder.createDirectory();
    const auto original = velmora::demo::separatedVocal(seconds, 48000.0);
    juce::String error;
    if (! velmora::player::writeWav(folder.getChildFile("separated-vocal.wav"), original, error)
        || ! velmora::player::writeWav(folder.getChildFile("live-vocal-bus.wav"), velmora::demo::liveVocalBus(original, path), error))
        return velmora::tools::reportError(error);
    std::cout << "wrote " << seconds << " s of demo material to " << folder.getFullPathName() << " (singer "
              << juce::String(path.levelOffsetDb, 1) << " dB against the original, " << path.latencyMs << " ms late)\n";
    return 0;
}
