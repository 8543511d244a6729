// velmora_demo_material: writes the demo's two WAV files, the same on every run: the song's
// separated original vocal and the singer's live vocal bus at a known level offset.

#include "DemoMaterial.h"

#include "common/ToolOptions.h"

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace velmora;
    CLI::App app("Writes the demo's two WAV files, the same on every run: the song's separated original vocal and the singer's "
                 "live vocal bus at a known level offset.",
                 "velmora_demo_material");
    std::string out;
    demo::SingerPath path;
    double seconds = 30.0;
    app.add_option("OUT_DIR", out, "the folder to write separated-vocal.wav and live-vocal-bus.wav into")->required();
    tools::addNumber(app, "--seconds", seconds, 10.0, 600.0, "the song's length");
    // The option writes straight into `path`, and the value the field holds now becomes the
    // default in the help, so SingerPath's initialisers are the one place to change it.
    tools::addNumber(app, "--offset-db", path.levelOffsetDb, -40.0, 40.0, "the singer's level against the original, dB");
    tools::addNumber(app, "--latency-ms", path.latencyMs, 0.0, 1000.0, "how late the singer is, ms");
    // Nothing is created or written before this point, so --help (status 0) and a mistaken option
    // leave the disk alone.
    if (const auto exit = tools::parse(app, argc, argv))
        return *exit;

    // A relative OUT_DIR is resolved against the working directory; an absolute one is taken as it
    // is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(out);
    folder.createDirectory();
    const auto original = demo::separatedVocal(seconds, 48000.0);
    juce::String error;
    // The bus is made from the same `original` that goes into the first file, so the two differ
    // only by `path`. If the first write fails, the bus is not even computed.
    if (! player::writeWav(folder.getChildFile("separated-vocal.wav"), original, error)
        || ! player::writeWav(folder.getChildFile("live-vocal-bus.wav"), demo::liveVocalBus(original, path), error))
        return tools::reportError(error);
    std::cout << "wrote " << seconds << " s of demo material to " << folder.getFullPathName() << " (singer "
              << juce::String(path.levelOffsetDb, 1) << " dB against the original, " << path.latencyMs << " ms late)\n";
    return 0;
}
