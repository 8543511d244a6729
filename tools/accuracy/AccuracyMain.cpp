// velmora_accuracy: how right the recommendation is for a singer. Makes songs sung by
// FluidSynth's voices from seeds, measures each offline with the plug-in's own code at the
// default settings and at the settings a singer controls, and writes docs/accuracy.md with the
// error plot beside it.

#include "AccuracyReport.h"
#include "common/CommandLine.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace velmora;
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto args = tools::argumentsOf(argc, argv);
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile(tools::optionValue(args, "out", "docs/accuracy.md"));
    const int songs = tools::optionValue(args, "songs", "300").getIntValue();
    const auto firstSeed = static_cast<std::uint64_t>(tools::optionValue(args, "first-seed", "1").getLargeIntValue());
    if (songs < 1)
        return tools::reportError("--songs must be at least 1");

    const auto settings = accuracy::studySettings();
    std::vector<accuracy::SongOutcome> outcomes;
    try
    {
        outcomes = accuracy::runStudy(firstSeed, songs, juce::SystemStats::getNumCpus(), settings);
    }
    catch (const std::exception& e)
    {
        return tools::reportError(e.what());
    }

    const auto plot = output.getSiblingFile("images").getChildFile(output.getFileNameWithoutExtension() + "-errors.png");
    const auto image = accuracy::drawErrorPlot(accuracy::summarise(outcomes, 0), accuracy::lengthCurves(outcomes, settings));
    juce::PNGImageFormat png;
    plot.getParentDirectory().createDirectory();
    plot.deleteFile();
    juce::FileOutputStream stream(plot);
    if (! stream.openedOk() || ! png.writeImageToStream(image, stream))
        return tools::reportError("cannot write " + plot.getFullPathName());

    const auto doc = accuracy::accuracyReport(outcomes, settings, firstSeed, plot.getRelativePathFrom(output.getParentDirectory()));
    if (! output.replaceWithText(doc, false, false, "\n"))
        return tools::reportError("cannot write " + output.getFullPathName());
    std::cout << "wrote " << output.getFullPathName() << " and " << plot.getFullPathName() << "\n";
    return 0;
}
