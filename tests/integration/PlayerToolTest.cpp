// The reference player as a user runs it: its errors, and a whole measurement against the
// built Velmora.vst3 playing in the host tool.

#include "demo/DemoMaterial.h"
#include "plugin/BalanceProcessor.h"
#include "support/HostTool.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
using test::ToolRun;

ToolRun player(const juce::StringArray& args)
{
    return test::runTool(VELMORA_PLAYER_PATH, args);
}

// The demo's two WAV files in a temporary folder, with the singer `offsetDb` off the original.
class PlayerToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createDirectory();
        const auto original = demo::separatedVocal(14.0, 48000.0);
        demo::SingerPath path;
        path.levelOffsetDb = kOffsetDb;
        juce::String error;
        ASSERT_TRUE(player::writeWav(vocal(), original, error)) << error;
        ASSERT_TRUE(player::writeWav(live(), demo::liveVocalBus(original, path), error)) << error;
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String vocal() const { return folder.getChildFile("vocal.wav").getFullPathName(); }
    juce::String live() const { return folder.getChildFile("live.wav").getFullPathName(); }

    static constexpr double kOffsetDb = -6.0;
    const juce::File folder = juce::File::createTempFile("velmora-player-test");
};

TEST_F(PlayerToolTest, ExplainsWhatIsWrongWithoutAStackTrace)
{
    EXPECT_EQ(player({}).exitCode, 2);
    EXPECT_TRUE(player({ "measure" }).output.contains("--wav FILE (the separated vocal of the song) is required"));

    const auto notAudio = folder.getChildFile("notes.txt");
    notAudio.replaceWithText("la la la");
    const auto unreadable = player({ "measure", "--wav", notAudio.getFullPathName() });
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.output.contains("notes.txt is not a WAV file")) << unreadable.output;

    const auto badCurve = player({ "measure", "--wav", vocal(), "--curve", notAudio.getFullPathName() });
    EXPECT_EQ(badCurve.exitCode, 1);
    EXPECT_TRUE(badCurve.output.contains("\"la\" is not a gain")) << badCurve.output;

    const auto nobody = player({ "measure", "--wav", vocal() });
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.output.contains("no Velmora instance answered")) << nobody.output;
}

TEST_F(PlayerToolTest, ChoosesAmongInstancesAndReportsErrorReplies)
{
    BalanceProcessor first, second;
    for (int i = 0; i < 200 && (first.getLinkPort() == 0 || second.getLinkPort() == 0); ++i)
        juce::Thread::sleep(5);

    const auto listed = player({ "discover" });
    EXPECT_TRUE(listed.output.contains(first.getInstanceId()) && listed.output.contains(second.getInstanceId())) << listed.output;

    const auto ambiguous = player({ "measure", "--wav", vocal() });
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_TRUE(ambiguous.output.contains("2 Velmora instances answered; choose one")) << ambiguous.output;

    const auto refused = player({ "measure", "--wav", vocal(), "--instance", second.getInstanceId(), "--percent", "150", "--lead", "0" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.output.contains("invalid_request: " + juce::String::fromUTF8("需要播放中的分离人声、有效音量曲线和 10–60 秒检测时长。")))
        << refused.output;
}

TEST_F(PlayerToolTest, MeasuresTheBuiltPlugInPlayingInTheHost)
{
    const auto startAt = juce::String(juce::Time::currentTimeMillis() + test::kHostStartupMs);
    juce::ChildProcess host;
    ASSERT_TRUE(host.start(test::hostCommand({ "stream", test::bundlePath(), "--wav", test::hostPath(juce::File(live())),
                                               "--realtime", "--start-at", startAt })));
    ASSERT_TRUE(test::waitForInstance(test::kHostStartupMs)) << "the plug-in never answered";

    const auto run = player({ "measure", "--wav", vocal(), "--start-at", startAt, "--duration", "10", "--json" });
    host.kill();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("\"state\": \"complete\"")) << run.output;

    // The quadratic curve reaches 10^(-6/20) at 70.8 %; a dB of error moves that by about 4 %.
    const auto lines = run.lines();
    const auto* recommended = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.contains("recommended accompaniment volume"); });
    ASSERT_NE(recommended, lines.end()) << run.output;
    EXPECT_NEAR(recommended->fromFirstOccurrenceOf(": ", false, false).getDoubleValue(), 70.8, 2.0) << run.output;
}

} // namespace
} // namespace velmora
