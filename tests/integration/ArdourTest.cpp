// Ardour, a real DAW, hosts the built Velmora.vst3: a session plays a singer's track
// through it in real time while the reference player measures; its parameters come back when
// the session opens in a new Ardour process; removing it stops its link at once.
//
// Headless Ardour (ardour7-lua, or whichever Ardour Debian ships) plays with its "None
// (Dummy)" backend in real time. It reads only its VST3 scan cache, so its scanner runs first,
// and it has no audio import, so the singer's files and region are written into the saved
// session as an import would.

#include "link/LinkProtocol.h"
#include "player/PlayerMessages.h"
#include "player/WavFile.h"
#include "support/OwnNetwork.h"
#include "support/PlayerTool.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace velmora
{
namespace
{
using test::ToolRun;

constexpr double kSampleRate = 48000.0;
constexpr double kSuperclockPerSecond = 282240000.0; // Ardour 7's time unit
constexpr int kMeasureSeconds = 20;
constexpr double kGateDb = -47.5, kPathOffsetDb = 1.5;
constexpr double kLoudSingerOffsetDb = -6.0, kQuietSingerOffsetDb = -10.0; // of the verses the singer sings
// Debian's Ardour, whatever its major version N: /usr/bin/ardourN-lua, its libraries and VST3
// scanner in /usr/lib/ardourN. The newest installed, if any.
struct Ardour
{
    juce::File lua, libraries;
    juce::File scanner() const { return libraries.getChildFile("ardour-vst3-scanner"); }
};

std::optional<Ardour> findArdour()
{
    std::optional<Ardour> newest;
    int newestVersion = 0;
    for (const auto& lua : juce::File("/usr/bin").findChildFiles(juce::File::findFiles, false, "ardour*-lua"))
    {
        const int version = lua.getFileName().fromFirstOccurrenceOf("ardour", false, false).upToFirstOccurrenceOf("-lua", false, false).getIntValue();
        const auto libraries = juce::File("/usr/lib/ardour" + juce::String(version));
        if (version > newestVersion && libraries.getChildFile("ardour-vst3-scanner").existsAsFile())
        {
            newest = Ardour { lua, libraries };
            newestVersion = version;
        }
    }
    return newest;
}

class ArdourHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_OWN_NETWORK();
        if (! installed)
            GTEST_SKIP() << "Ardour is missing: scripts/setup.sh installs it (apt-get install --no-install-recommends ardour)";
        ASSERT_TRUE(home.createDirectory() && plugins.createDirectory());
        installBundle();
        const auto scan = run({ installed->scanner().getFullPathName(), "-f", bundle.getFullPathName() });
        ASSERT_TRUE(scan.output.contains("Found Plugin: Velmora")) << scan.output;
    }

    // The built bundle in a plug-in folder of its own. Ardour trusts its scan cache only when the
    // cache is newer than the module, so the copy keeps an older time.
    void installBundle()
    {
        ASSERT_TRUE(juce::File(VELMORA_BUNDLE_PATH).copyDirectoryTo(bundle));
        const auto past = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
        for (const auto& entry : juce::RangedDirectoryIterator(bundle, true, "*", juce::File::findFiles))
            entry.getFile().setLastModificationTime(past);
    }

    // A command with Ardour's settings, caches and plug-in path all inside the test's folder.
    juce::StringArray command(const juce::StringArray& args) const
    {
        juce::StringArray c { "/usr/bin/env", "HOME=" + home.getFullPathName(),
                              "XDG_CONFIG_HOME=" + home.getChildFile(".config").getFullPathName(),
                              "XDG_CACHE_HOME=" + home.getChildFile(".cache").getFullPathName(),
                              "XDG_DATA_HOME=" + home.getChildFile(".local/share").getFullPathName(),
                              "VST3_PATH=" + plugins.getFullPathName(), "LD_LIBRARY_PATH=" + installed->libraries.getFullPathName() };
        c.addArray(args);
        return c;
    }

    ToolRun run(const juce::StringArray& args) const { return test::runTool(command(args)); }

    // Ardour's Lua interpreter with one of the scripts of tests/integration/ardour ("--": the
    // arguments may start with a minus).
    juce::StringArray lua(const char* script, const juce::StringArray& args) const
    {
        juce::StringArray c { installed->lua.getFullPathName(), "--", juce::File(VELMORA_ARDOUR_SCRIPTS).getChildFile(script).getFullPathName() };
        c.addArray(args);
        return c;
    }

    // A song of verses on one held note and its singer, 120 ms late, as WAV files. Every 5 s: a
    // loud verse (1.4 s; original -20 dBFS, singer 6 dB below), a rest, a quiet verse (2.4 s;
    // original -36 dBFS, singer 10 dB below, at -46 dBFS: above the restored voice gate, below
    // the default one) and a rest. The note (200 Hz and three overtones) has whole periods in
    // every 100 ms window, so each window inside a verse has the verse's level whatever its phase,
    // and the rests are longer than any timing error between Ardour's roll and the player, so no
    // loud window ever pairs with a quiet one: every pair but those on a verse's edge differs by
    // its verse's offset exactly, whatever the host's timing, and with the quiet verses the
    // majority, the measurement's median is exactly -10 dB.
    void writeVerses()
    {
        struct Verse
        {
            double from, to, originalDb, singerOffsetDb;
        };
        constexpr Verse kVerses[] = { { 0.0, 1.4, -20.0, kLoudSingerOffsetDb }, { 2.0, 4.4, -36.0, kQuietSingerOffsetDb } };
        constexpr double kSongSeconds = 30.0, kCycleSeconds = 5.0, kNoteHz = 200.0, kLatencySeconds = 0.12;
        const auto length = static_cast<std::size_t>(kSongSeconds * kSampleRate);
        const auto delay = static_cast<std::size_t>(kLatencySeconds * kSampleRate);
        player::AudioClip original { kSampleRate, { std::vector<float>(length) } };
        singer = { kSampleRate, { std::vector<float>(length), std::vector<float>(length) } };
        const double noteRms = std::sqrt((1.0 + 1.0 / 4 + 1.0 / 9 + 1.0 / 16) / 2.0); // harmonics k at 1/k
        for (std::size_t i = 0; i < length; ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate, inCycle = std::fmod(t, kCycleSeconds);
            for (const auto& verse : kVerses)
            {
                if (inCycle < verse.from || inCycle >= verse.to)
                    continue;
                double note = 0.0;
                for (int k = 1; k <= 4; ++k)
                    note += std::sin(2.0 * juce::MathConstants<double>::pi * k * kNoteHz * t) / k;
                const double sample = note / noteRms * std::pow(10.0, verse.originalDb / 20.0);
                original.channels[0][i] = static_cast<float>(sample);
                if (i + delay < length)
                    for (auto& channel : singer.channels)
                        channel[i + delay] = static_cast<float>(sample * std::pow(10.0, verse.singerOffsetDb / 20.0));
            }
        }
        juce::String error;
        ASSERT_TRUE(player::writeWav(vocal, original, error)) << error;
        ASSERT_TRUE(player::writeWav(take, singer, error)) << error;
    }

    // The singer's track as an import leaves it in a saved session: one mono 32-bit float file
    // per channel in the session's audio folder, a source each, and a region on the track's
    // playlist from the session's start.
    void addSingerRegion()
    {
        const auto audio = session.getChildFile("interchange").getChildFile(session.getFileName()).getChildFile("audiofiles");
        juce::XmlElement* sources = nullptr;
        auto state = juce::XmlDocument::parse(stateFile());
        ASSERT_NE(state, nullptr);
        sources = state->getChildByName("Sources");
        ASSERT_NE(sources, nullptr);

        auto region = std::make_unique<juce::XmlElement>("Region");
        const auto length = static_cast<juce::int64>(static_cast<double>(singer.length()) / kSampleRate * kSuperclockPerSecond);
        for (const auto& [name, value] : { std::pair<const char*, juce::String> { "name", "singer" }, { "id", "9100" },
                                           { "type", "audio" }, { "position", "a0" },
                                           { "length", "a" + juce::String(length) + "@a0" }, { "start", "a0" },
                                           { "muted", "0" }, { "opaque", "1" }, { "whole-file", "0" },
                                           { "layering-index", "0" }, { "scale-amplitude", "1" },
                                           { "channels", juce::String(singer.channels.size()) } })
            region->setAttribute(name, value);

        for (std::size_t channel = 0; channel < singer.channels.size(); ++channel)
        {
            const auto file = audio.getChildFile("singer-" + juce::String(channel) + ".wav");
            player::AudioClip mono { kSampleRate, { singer.channels[channel] } };
            juce::String error;
            ASSERT_TRUE(player::writeWav(file, mono, error)) << error;

            const auto id = juce::String(9000 + channel);
            auto* source = sources->createNewChildElement("Source");
            source->setAttribute("name", file.getFileName());
            source->setAttribute("type", "audio");
            source->setAttribute("flags", "");
            source->setAttribute("id", id);
            source->setAttribute("channel", "0");
            source->setAttribute("origin", "");
            region->setAttribute("source-" + juce::String(channel), id);
            region->setAttribute("master-source-" + juce::String(channel), id);
        }

        auto* playlist = state->getChildByName("Playlists")->getChildByAttribute("name", "Singer");
        ASSERT_NE(playlist, nullptr);
        playlist->addChildElement(region.release());
        ASSERT_TRUE(state->writeTo(stateFile()));
    }

    juce::File stateFile() const { return session.getChildFile(session.getFileName() + ".ardour"); }

    // The text of a file the Ardour script writes, once written; "" when Ardour ended first, or
    // after a generous deadline.
    static juce::String waitForFile(const juce::File& file, test::RunningTool& ardour)
    {
        juce::String text;
        test::eventually([&] { return (text = file.loadFileAsString().trim()).isNotEmpty() || ! ardour.isRunning(); }, 60'000);
        return text;
    }

    const std::optional<Ardour> installed = findArdour();
    const test::TestFolder folder;
    const juce::File root = folder.file();
    const juce::File home = root.getChildFile("home");
    const juce::File plugins = root.getChildFile("vst3");
    const juce::File bundle = plugins.getChildFile("Velmora.vst3");
    const juce::File session = root.getChildFile("velmora-demo");
    const juce::File vocal = root.getChildFile("vocal.wav");
    const juce::File take = root.getChildFile("singer.wav");
    player::AudioClip singer;
};

TEST_F(ArdourHost, MeasuresKeepsItsSettingsAndUnloadsPromptly)
{
    writeVerses();
    const auto created = run(lua("create_session.lua", { session.getFullPathName(), session.getFileName(), juce::String(kGateDb),
                                                        juce::String(kPathOffsetDb) }));
    ASSERT_TRUE(created.output.contains("created")) << created.output;
    addSingerRegion();

    // A new Ardour process opens the session and plays it; the player measures from the roll.
    const auto rolled = root.getChildFile("rolled"), removed = root.getChildFile("removed");
    test::RunningTool ardour;
    ASSERT_TRUE(ardour.start(command(lua("measure_session.lua", { session.getFullPathName(), session.getFileName(),
                                                                   juce::String(kMeasureSeconds + 4), rolled.getFullPathName(),
                                                                   removed.getFullPathName() }))));
    const auto rollAt = waitForFile(rolled, ardour);
    ASSERT_TRUE(rollAt.isNotEmpty()) << ardour.finish().output;
    const auto inArdour = test::player({ "measure", "--wav", vocal.getFullPathName(), "--start-at", rollAt, "--duration",
                                         juce::String(kMeasureSeconds), "--json" });

    // Removing the plug-in stops its link at once; closing the session returns, and Ardour ends
    // cleanly.
    ASSERT_TRUE(waitForFile(removed, ardour).isNotEmpty()) << ardour.finish().output;
    player::PlayerLink link;
    EXPECT_TRUE(player::discoverInstances(link, 300).empty()) << "the removed plug-in still answers";
    const auto closing = juce::Time::getMillisecondCounter();
    const auto ended = ardour.finish(60'000);
    const auto& ardourOutput = ended.output;
    EXPECT_LT(juce::Time::getMillisecondCounter() - closing, 5'000u) << ardourOutput;
    EXPECT_TRUE(ardourOutput.contains("closed the session in ")) << ardourOutput;
    EXPECT_EQ(ended.exitCode, 0) << ardourOutput;

    // Saved by the first process, restored by the second, and used by the measurement.
    EXPECT_TRUE(ardourOutput.contains("restored voice gate -47.50, path calibration 1.50")) << ardourOutput;
    const auto status = test::statusOf(inArdour);
    ASSERT_EQ(status["state"], "complete") << inArdour.output;
    EXPECT_EQ(static_cast<double>(status["result"]["pathOffsetDb"]), kPathOffsetDb);

    // The measurement's median is the quiet verses' offset exactly (see writeVerses), plus the
    // restored path calibration: the tolerance is for rounding alone. Without the restored gate
    // only the loud verses would count (-4.5 dB), without the calibration -10 dB.
    const auto& result = status["result"];
    std::cout << "effective gain in Ardour " << test::effectiveGainDb(status) << " dB: used " << static_cast<double>(result["usedSeconds"])
              << " s of " << static_cast<double>(status["pairedSeconds"]) << " s paired, alignment " << static_cast<int>(result["alignmentMs"])
              << " ms, spread " << static_cast<double>(result["spreadDb"]) << " dB\n";
    EXPECT_NEAR(test::effectiveGainDb(status), kQuietSingerOffsetDb + kPathOffsetDb, 0.05) << inArdour.output;
}

// Velmora on tracks and a bus with strict I/O, Ardour's default for new ones, fed by the Dummy
// backend's sine (tests/integration/ardour/strict_io.lua): at each checkpoint every route that
// carries Velmora plays as loud as before it was inserted, and every instance measures that
// level, whatever the order in which Ardour arranged, activated and restored it.
class ArdourStrictIo : public ArdourHost
{
protected:
    // The level each answering instance measures, lowest first.
    static std::vector<double> measuredLevels()
    {
        player::PlayerLink link;
        for (int port = link::kFirstPort; port <= link::kLastPort; ++port)
            link.send(player::discoverMessage(), port);
        std::vector<double> levels;
        for (auto hello = link.receive(300); hello["type"] == "hello"; hello = link.receive(300))
            levels.push_back(static_cast<double>(hello["liveDb"]));
        std::sort(levels.begin(), levels.end());
        return levels;
    }

    // One checkpoint: "ROUTE PEAK_WITHOUT PEAK_WITH" lines (PEAK is one level per channel,
    // "A/B"), checked, and the instances' levels against them.
    static void check(const juce::StringArray& checkpoint)
    {
        SCOPED_TRACE(checkpoint[0].toStdString());
        std::cout << checkpoint.joinIntoString("\n") << "\n";
        std::vector<double> sineLevels; // a sine's RMS level is 3.01 dB below its peak
        for (const auto& line : juce::StringArray(checkpoint.begin() + 1, checkpoint.size() - 1))
        {
            const auto fields = juce::StringArray::fromTokens(line, " ", {});
            ASSERT_EQ(fields.size(), 3) << line;
            const auto without = juce::StringArray::fromTokens(fields[1], "/", {});
            const auto with = juce::StringArray::fromTokens(fields[2], "/", {});
            ASSERT_EQ(without.size(), with.size()) << line;
            for (int channel = 0; channel < with.size(); ++channel)
            {
                EXPECT_GT(without[channel].getDoubleValue(), -30.0) << "no sine on " << line;
                EXPECT_NEAR(with[channel].getDoubleValue(), without[channel].getDoubleValue(), 0.15) << fields[0] << " with Velmora: " << line;
            }
            sineLevels.push_back(without[0].getDoubleValue() - 3.01);
        }
        std::sort(sineLevels.begin(), sineLevels.end());

        const auto levels = measuredLevels();
        ASSERT_EQ(levels.size(), sineLevels.size()) << "instances answering the link";
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], sineLevels[i], 0.5) << "the level an instance measured";
    }
};

TEST_F(ArdourStrictIo, MonoAndStereoTracksPassAndAreMeasuredWhateverTheOrder)
{
    test::RunningTool ardour;
    ASSERT_TRUE(ardour.start(command(lua("strict_io.lua", { session.getFullPathName(), session.getFileName() }))));
    for (int n = 1; n <= 5; ++n)
    {
        const auto ready = session.getChildFile(juce::String(n) + ".ready");
        const auto checkpoint = juce::StringArray::fromLines(waitForFile(ready, ardour));
        ASSERT_GE(checkpoint.size(), 2) << "checkpoint " << n << " not reached:\n" << ardour.finish().output;
        check(checkpoint);
        ASSERT_TRUE(session.getChildFile(juce::String(n) + ".done").create());
    }
    const auto ended = ardour.finish(60'000);
    EXPECT_TRUE(ended.output.contains("closed")) << ended.output;
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
}

} // namespace
} // namespace velmora
