// velmora_accuracy: how right the recommendation is for a singer. Makes songs sung by
// FluidSynth's voices from seeds, measures each offline with the plug-in's own code at the
// default settings and at the settings a singer controls, and writes docs/accuracy.md with the
// error plot beside it.

#include "AccuracyReport.h"
#include "common/FileWriting.h"
#include "common/ToolOptions.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

// Progress runs from options to study, plot and report. Each failure returns early, and the report
// is written last, so a plot that can't be written leaves the existing report untouched.
int main(int argc, char* argv[])
{
    using namespace velmora;
    // Declared first so that JUCE stays initialised until everything drawn below has been
    // destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    CLI::App app("Measures songs sung by FluidSynth's voices, made from seeds, offline with the plug-in's own code, and "
                 "writes how right the recommendation is, with a plot beside it.",
                 "velmora_accuracy");
    std::string out = "docs/accuracy.md";
    int songs = 300;
    std::uint64_t firstSeed = 1;
    tools::addText(app, "--out", out, "the report to write; the plot goes into images/ beside it")->capture_default_str();
    tools::addNumber(app, "--songs", songs, 1, 10'000, "how many songs");
    // The upper limit leaves room for 10'000 songs: the last seed is firstSeed + songs - 1, which
    // then can't wrap round to zero.
    tools::addNumber<std::uint64_t>(app, "--first-seed", firstSeed, 1, std::numeric_limits<std::uint64_t>::max() - 10'000,
                                    "the first song's seed; the others follow");
    if (const auto exit = tools::parse(app, argc, argv))
        return *exit;
    // A relative path is resolved against the working directory; an absolute one is taken as it
    // is.
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile(out);

    const auto settings = accuracy::studySettings();
    std::vector<accuracy::SongOutcome> outcomes;
    try
    {
        // An exception from a worker thread arrives here only after all threads have ended.
        outcomes = accuracy::runStudy(firstSeed, songs, juce::SystemStats::getNumCpus(), settings);
    }
    catch (const std::exception& e)
    {
        return tools::reportError(e.what());
    }

    // For docs/accuracy.md this gives docs/images/accuracy-errors.png.
    const auto plot = output.getSiblingFile("images").getChildFile(output.getFileNameWithoutExtension() + "-errors.png");
    // Index 0 is the default setting, the first in studySettings().
    const auto image = accuracy::drawErrorPlot(accuracy::summarise(outcomes, 0), accuracy::lengthCurves(outcomes, settings));
    plot.getParentDirectory().createDirectory();
    if (! tools::writeStreamBeside(plot, [&image](juce::OutputStream& stream) { return juce::PNGImageFormat().writeImageToStream(image, stream); }))
        return tools::reportError("cannot write " + plot.getFullPathName());

    // The plot's path is made relative to the report's folder so that the image link works
    // wherever the two are moved together.
    const auto doc = accuracy::accuracyReport(outcomes, settings, firstSeed, plot.getRelativePathFrom(output.getParentDirectory()));
    if (! output.replaceWithText(doc, false, false, "\n"))
        return tools::reportError("cannot write " + output.getFullPathName());
    std::cout << "wrote " << output.getFullPathName() << " and " << plot.getFullPathName() << "\n";
    return 0;
}
