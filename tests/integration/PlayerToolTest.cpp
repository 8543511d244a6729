// The reference player as a user runs it: its errors, and a whole measurement against the
// built Velmora.vst3 playing in the host tool.

#include "demo/DemoMaterial.h"
#include "editor/ChartMath.h"
#include "editor/Palette.h"
#include "player/AnalysisPlot.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"
#include "plugin/BalanceProcessor.h"
#include "support/OwnNetwork.h"
#include "support/Pixels.h"
#include "support/PlayerTool.h"
#include "support/Signals.h"
#include "support/TestFolder.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
using test::ToolRun;

using test::effectiveGainDb;
using test::player;
using test::statusOf;

// `seconds` of a 200 Hz tone at `db` dBFS RMS (silence below -120), in `channels` channels.
player::AudioClip tone(double db, double seconds, int channels = 1, double sampleRate = 48000.0)
{
    player::AudioClip clip;
    clip.sampleRate = sampleRate;
    // Below -120 dB the amplitude is exactly zero, so the -200 that the silent takes ask for gives
    // digital silence and not a very faint tone.
    const auto sampleAt = test::sine(200.0, db < -120.0 ? 0.0 : test::sineAmplitudeForDb(db), sampleRate);
    // The length is cut to whole samples: 14 s at 48000 Hz make 672000.
    std::vector<float> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = sampleAt(static_cast<int>(i));
    // Each channel gets its own copy of the same samples, so a 6-channel clip differs from a mono
    // one only in its channel count.
    clip.channels.assign(static_cast<std::size_t>(channels), samples);
    return clip;
}

// The demo's two WAV files in a temporary folder, with the singer `offsetDb` off the original.
class PlayerToolTest : public ::testing::Test
{
protected:
    // Runs before each test. A failed write ends it through ASSERT_TRUE, and GoogleTest then skips
    // the test body, so no test works on half the material.
    void SetUp() override
    {
        // The live take is made from this same clip, 6 dB lower, so the tests know the level
        // difference a measurement has to find. The clip itself is written unchanged as the
        // reference.
        const auto original = demo::separatedVocal(kVocalSeconds, 48000.0);
        demo::SingerPath path;
        path.levelOffsetDb = kOffsetDb;
        juce::String error;
        ASSERT_TRUE(player::writeWav(vocal(), original, error)) << error;
        ASSERT_TRUE(player::writeWav(live(), demo::liveVocalBus(original, path), error)) << error;
    }

    juce::String vocal() const { return folder.getChildFile("vocal.wav").getFullPathName(); }
    juce::String live() const { return folder.getChildFile("live.wav").getFullPathName(); }

    // A failed write is only an EXPECT here, because ASSERT needs a function that returns void.
    // The test is marked as failed, but the path is returned all the same and the player then runs
    // on it.
    juce::String written(const char* name, const player::AudioClip& clip) const
    {
        juce::String error;
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(player::writeWav(file, clip, error)) << error;
        return file.getFullPathName();
    }

    // The built plug-in in the host tool plays `take` in real time while the player measures for
    // 10 s; the player's output.
    ToolRun measureInRealTime(const juce::String& take) const
    {
        // The reference is always vocal(); only the take varies. The 10 s equal the --duration in
        // analyze(), so the two results can be compared.
        return test::measureInTheHostTool(juce::File(take), juce::File(vocal()), 10);
    }

    // The same measurement offline.
    ToolRun analyze(const juce::String& take, const juce::StringArray& more = {}) const
    {
        // --json is there for statusOf(), which the tests use to read single fields from the
        // output. The reference is fixed to vocal(), so tests that need another one call player()
        // themselves.
        juce::StringArray args { "analyze", "--live", take, "--reference", vocal(), "--duration", "10", "--json" };
        args.addArray(more);
        return player(args);
    }

    static constexpr double kOffsetDb = -6.0;
    // Leaves 4 s beyond the 10 s that are measured, so a take that starts 300 ms late still fills
    // the window.
    static constexpr double kVocalSeconds = 14.0;
    // Must stay above `folder`: members are initialised in the order they are declared, and
    // `folder` is read from this one.
    const test::TestFolder testFolder;
    const juce::File folder = testFolder.file();
};

// Exit status 1 stands for a run that failed on its input or found no instance, 2 for an option
// whose value cannot be used. The two file checks come before the network check, as they need no
// instance.
TEST_F(PlayerToolTest, ExplainsWhatIsWrongWithoutAStackTrace)
{
    const auto notAudio = folder.getChildFile("notes.txt");
    notAudio.replaceWithText("la la la");
    const auto unreadable = player({ "measure", "--wav", notAudio.getFullPathName() });
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.output.contains("notes.txt is not a WAV file")) << unreadable.output;

    // The WAV file is good here, so the curve is the only thing wrong. The message quotes the
    // first word that does not parse, "la".
    const auto badCurve = player({ "measure", "--wav", vocal(), "--curve", notAudio.getFullPathName() });
    EXPECT_EQ(badCurve.exitCode, 2);
    EXPECT_TRUE(badCurve.output.contains("--curve: notes.txt: \"la\" is not a gain")) << badCurve.output;

    // From here on the answer depends on who listens: a plug-in running elsewhere on the machine
    // could answer and turn the expected error into a measurement.
    SKIP_WITHOUT_OWN_NETWORK();
    const auto nobody = player({ "measure", "--wav", vocal() });
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.output.contains("no Velmora instance answered")) << nobody.output;
}

TEST_F(PlayerToolTest, ChoosesAmongInstancesAndReportsErrorReplies)
{
    SKIP_WITHOUT_OWN_NETWORK();
    // Both instances live in the test's own process, while the player is a separate one that
    // reaches them over the link. A port of 0 means that an instance is not reachable yet, so the
    // test waits for both; otherwise "discover" could list only one.
    plugin::BalanceProcessor first, second;
    ASSERT_TRUE(test::eventually([&] { return first.getLinkPort() != 0 && second.getLinkPort() != 0; }));

    const auto listed = player({ "discover" });
    EXPECT_TRUE(listed.output.contains(first.getInstanceId()) && listed.output.contains(second.getInstanceId())) << listed.output;

    const auto ambiguous = player({ "measure", "--wav", vocal() });
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_TRUE(ambiguous.output.contains("2 Velmora instances answered; choose one")) << ambiguous.output;

    // Another player measures on the second instance already.
    player::PlayerLink other;
    // The identity carries the second instance's id. The "measuring" reply has to be in before the
    // player starts, or the player could get there first and be accepted.
    const player::PlayerIdentity someoneElse { second.getInstanceId(), "other-player", "song", "1", "other-measurement" };
    ASSERT_EQ(other.ask(player::startMessage(someoneElse, player::quadraticGainCurve(), 50.0, 60.0), second.getLinkPort())["state"], "measuring");
    // Naming the instance gets past the "choose one" error above, so that the refusal comes from
    // the plug-in itself.
    const auto refused = player({ "measure", "--wav", vocal(), "--instance", second.getInstanceId(), "--lead", "0" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.output.contains("busy: " + juce::String::fromUTF8("插件正在检测，请等待或取消当前检测。"))) << refused.output;
}

TEST_F(PlayerToolTest, MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes)
{
    const auto run = measureInRealTime(live());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("\"state\": \"complete\"")) << run.output;

    // The quadratic curve reaches 10^(-6/20) at 70.8 %; a dB of error moves that by about 4 %.
    const auto lines = run.lines();
    // The recommendation is looked up in the printed text, as a user reads it, and not in the
    // JSON.
    const auto* recommended = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.contains("recommended accompaniment volume"); });
    ASSERT_NE(recommended, lines.end()) << run.output;
    // At about 4 % per dB, the tolerance of 2.0 allows roughly half a dB of error.
    // getDoubleValue() ignores whatever follows the number.
    EXPECT_NEAR(recommended->fromFirstOccurrenceOf(": ", false, false).getDoubleValue(), 70.8, 2.0) << run.output;

    const auto offline = analyze(live());
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    // Compares the gains in dB and not the percentages, so the shape of the curve does not enter
    // into the tolerance.
    EXPECT_NEAR(effectiveGainDb(statusOf(offline)), effectiveGainDb(statusOf(run)), 0.2) << offline.output;
}

// A take 300 ms late, within the search (-300 to +400 ms in steps of 100): both runs find it.
TEST_F(PlayerToolTest, FindsTheAlignmentOfALateTakeOfflineAndInRealTime)
{
    demo::SingerPath late;
    late.levelOffsetDb = kOffsetDb;
    late.latencyMs = 300.0;
    const auto take = written("late.wav", demo::liveVocalBus(demo::separatedVocal(kVocalSeconds, 48000.0), late));

    // Both runs are finished before the first is checked, since the list is built in full before
    // the loop starts.
    for (const auto& run : { analyze(take), measureInRealTime(take) })
    {
        const auto status = statusOf(run);
        EXPECT_EQ(status["state"], "complete") << run.output;
        // Can be compared exactly because 300 is itself a step of the search: -300 + 6 x 100. A
        // latency between two steps would need a tolerance.
        EXPECT_EQ(status["result"]["alignmentMs"], juce::var(300)) << run.output;
    }
}

// Ctrl-C in the player cancels the measurement on the plug-in, which confirms it.
TEST_F(PlayerToolTest, CtrlCCancelsTheMeasurementOnThePlugIn)
{
    SKIP_WITHOUT_OWN_NETWORK();
    test::HostPlaying playing { juce::File(live()) };
    // Without a start time there is nothing to measure; the host's own output then tells why.
    ASSERT_TRUE(playing.startAt.isNotEmpty()) << playing.host.finish().output;
    test::RunningTool measuring;
    ASSERT_TRUE(measuring.start({ VELMORA_PLAYER_PATH, "measure", "--wav", vocal(), "--start-at", playing.startAt, "--duration", "10" }));
    juce::StringArray printed;
    // Interrupting earlier would only end a player that has not begun to measure, with nothing to
    // cancel on the plug-in. An empty line is taken as the end of the output, and the assertion
    // keeps the loop from running forever.
    for (auto line = measuring.nextLine(); ! line.startsWith("["); line = measuring.nextLine()) // its first progress line
    {
        ASSERT_TRUE(line.isNotEmpty()) << "the player ended before measuring:\n" << printed.joinIntoString("\n");
        printed.add(line);
    }

    measuring.interrupt();
    const auto run = measuring.finish();
    // 130 is the shell convention for a program ended by Ctrl-C: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(run.exitCode, 130) << run.output;
    EXPECT_TRUE(run.output.contains("cancelled cancelled: " + juce::String::fromUTF8("已取消检测。"))) << run.output;
}

// Silence on either side is a failed measurement with its own code, so a singer can tell a silent
// microphone from a silent song file.
TEST_F(PlayerToolTest, AnalysisEndsAsTheMeasurementWould)
{
    const auto silentTake = analyze(written("silent-take.wav", tone(-200.0, 14.0)));
    EXPECT_EQ(silentTake.exitCode, 1);
    EXPECT_EQ(statusOf(silentTake)["code"], "no_vocal") << silentTake.output;

    const auto silentVocal = player({ "analyze", "--live", live(), "--reference", written("silent-vocal.wav", tone(-200.0, 14.0)),
                                      "--duration", "10", "--json" });
    EXPECT_EQ(silentVocal.exitCode, 1);
    EXPECT_EQ(statusOf(silentVocal)["code"], "no_reference_vocal") << silentVocal.output;
}

TEST_F(PlayerToolTest, AnalysisExplainsWhatIsWrong)
{
    const auto notAudio = folder.getChildFile("notes.txt");
    notAudio.replaceWithText("la la la");
    // All three numbers are valid gains, so the file gets past the parsing and is refused for its
    // count, 3 instead of 101.
    const auto shortCurve = folder.getChildFile("curve.txt");
    shortCurve.replaceWithText("0 0.5 1");
    // Each case spoils one thing and leaves the rest usable, so the message can only come from
    // that. The window case asks for 5 s + 10 s = 15 s of a 14 s take; the rate case sets 44100 Hz
    // against the reference's 48000 Hz.
    const struct { juce::StringArray args; const char* says; } cases[] = {
        { { "analyze", "--live", folder.getChildFile("none.wav").getFullPathName(), "--reference", vocal() }, "none.wav" },
        { { "analyze", "--live", notAudio.getFullPathName(), "--reference", vocal() }, "notes.txt is not a WAV file" },
        { { "analyze", "--live", written("surround.wav", tone(-20.0, 14.0, 6)), "--reference", vocal() }, "must be mono or stereo" },
        { { "analyze", "--live", written("rate.wav", tone(-20.0, 14.0, 1, 44100.0)), "--reference", vocal() }, "the same rate" },
        { { "analyze", "--live", live(), "--reference", vocal(), "--from", "5", "--duration", "10" }, "lies beyond the take" },
        { { "analyze", "--live", live(), "--reference", vocal(), "--curve", shortCurve.getFullPathName() }, "--curve: curve.txt: a curve needs 101 gains" },
    };
    for (const auto& c : cases)
    {
        const auto run = player(c.args);
        // A bad curve is a mistake on the command line (2), the other cases are unusable material
        // (1).
        EXPECT_EQ(run.exitCode, c.args.contains("--curve") ? 2 : 1) << c.args.joinIntoString(" ");
        EXPECT_TRUE(run.output.contains(c.says)) << c.says << "\n" << run.output;
        EXPECT_FALSE(run.output.contains("recommended")) << run.output;
    }
}

// WAV files whose header claims more than they hold, 2 s: one cut short (its header says 60 s),
// and two written to a pipe (data size 0xFFFFFFFF; 16-bit, once about 8.6 GB asked for, and
// 8-bit, once a length error). Every tool that reads WAV files reads the 2 s, says so, and goes
// on: the host tool streams 2 s, the analysis finds the take too short, monitor and measure
// look for an instance (none here).
TEST_F(PlayerToolTest, EveryToolReadsAWavFileAsWhatItHolds)
{
    struct Lie { const char* name; test::WavHeader header; const char* says; };
    // The last number is the data size the header claims. 60 x 48000 x 2 = 5760000 bytes are 60 s
    // of mono 16-bit sound, whereas the file holds 2 s.
    const Lie lies[] = {
        { "cut short", { 1, 16, false, 60 * 48000 * 2 }, " is shorter than its header says (60.0 s); reading the 2.0 s it holds" },
        { "16-bit, piped", { 1, 16, false, 0xffffffffu }, "'s header gives no length, as when it is written to a pipe; reading the 2.0 s it holds" },
        { "8-bit, piped", { 1, 8, false, 0xffffffffu }, "'s header gives no length, as when it is written to a pipe; reading the 2.0 s it holds" },
    };
    for (const auto& lie : lies)
    {
        const auto file = test::wavFile(lie.header, test::sineBytes(2.0, lie.header.bits));
        const auto warning = "warning: " + file.getFileName() + lie.says;
        // The four tools run one after the other while this array is filled, before any check. The
        // host tool has ended by the time monitor and measure look for an instance, so its plug-in
        // cannot answer them. 200 blocks are the 2 s really held: 96000 samples / 480; the claimed
        // 60 s would give 6000.
        const struct { ToolRun run; int exitCode; const char* says; } runs[] = {
            { test::runHost({ "stream", test::bundlePath(), "--wav", test::hostPath(file), "--block", "480" }), 0, "blocks: 200" },
            { player({ "analyze", "--live", file.getFullPathName(), "--reference", vocal(), "--duration", "10" }), 1, "beyond the take (2.0 s long)" },
            { player({ "monitor", "--wav", file.getFullPathName() }), 1, "no Velmora instance answered" },
            { player({ "measure", "--wav", file.getFullPathName() }), 1, "no Velmora instance answered" },
        };
        for (const auto& r : runs)
        {
            EXPECT_EQ(r.run.exitCode, r.exitCode) << lie.name << "\n" << r.run.output;
            EXPECT_TRUE(r.run.output.contains(warning) && r.run.output.contains(r.says)) << lie.name << ": " << r.says << "\n" << r.run.output;
        }
        file.deleteFile();
    }
}

TEST_F(PlayerToolTest, PlotsBothCurvesAndThePairs)
{
    const auto plot = folder.getChildFile("analysis.png");
    // Steady tones draw flat curves at known heights, so single spots of the picture can be
    // checked. The 6 dB between them keeps the two lines apart.
    const auto run = player({ "analyze", "--live", written("tone-live.wav", tone(-20.0, 14.0)), "--reference",
                              written("tone-vocal.wav", tone(-26.0, 14.0)), "--duration", "10", "--plot", plot.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = juce::ImageFileFormat::loadFrom(plot);
    // Also stops the test when the picture could not be loaded, since an invalid image has width
    // 0.
    ASSERT_EQ(image.getWidth(), player::AnalysisPlotLayout::kWidth);

    using namespace editor::palette;
    const auto& area = player::AnalysisPlotLayout::plotArea;
    // Halfway across, away from the ends of the curves.
    const int middle = static_cast<int>(area.getCentreX());
    EXPECT_TRUE(test::pixelIs(image, 5, 5, backgroundColour));
    EXPECT_TRUE(test::pixelIs(image, middle, static_cast<int>(editor::dbToY(area, -60.0)) + 5, plotColour));
    // The live level 6 dB above the reference: amber at -20 dB, cyan at -26 dB, dots on both.
    EXPECT_TRUE(test::anyPixel(image, { middle - 4, static_cast<int>(editor::dbToY(area, -20.0)) - 2, 8, 5 }, liveCurveColour, 40));
    // The box reaches 2 pixels above and below the expected height, which leaves room for rounding
    // and the thickness of the line.
    EXPECT_TRUE(test::anyPixel(image, { middle - 4, static_cast<int>(editor::dbToY(area, -26.0)) - 2, 8, 5 }, referenceCurveColour, 40));
    // The counter-check: no amber where no curve runs, so a plot filled with the curve's colour
    // would not pass.
    EXPECT_FALSE(test::anyPixel(image, { middle - 4, static_cast<int>(editor::dbToY(area, -40.0)) - 2, 8, 5 }, liveCurveColour, 40));
    EXPECT_TRUE(test::anyPixel(image, { 60, 500, 600, 40 }, textColour, 40)); // the recommendation in the caption
}

} // namespace
} // namespace velmora
