// The built Velmora.vst3, loaded by the headless host tool in its own process, as a host
// would load it.

#include "link/LinkProtocol.h"
#include "player/PlayerMessages.h"
#include "support/HostTool.h"
#include "support/OwnNetwork.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <limits>
#include <set>

namespace
{
using velmora::test::bundlePath;
using velmora::test::hostPath;
using velmora::test::ToolRun;

ToolRun host(const juce::StringArray& args)
{
    return velmora::test::runHost(args);
}

juce::StringArray lines(const ToolRun& run)
{
    return run.lines();
}

TEST(HostTool, SeesTheIdentityBusesAndParameters)
{
    const auto run = host({ "info", bundlePath() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto seen = lines(run);
    for (const char* expected : { "name: Velmora", "vendor: Tarsel Audio", "version: " VELMORA_VERSION, "category: Fx|Analyzer",
                                  "input bus: Vocal + Reverb", "output bus: Vocal + Reverb", "midi: no", "latency: 0",
                                  "tail: 0", "layout mono->mono: supported", "layout stereo->stereo: supported",
                                  "layout mono->stereo: refused", "layout stereo->mono: refused",
                                  "layout stereo->5.1: refused", "layout 5.1->5.1: refused", "layout 7.1->7.1: refused",
                                  "parameter 0: Voice gate [-70.00 .. -20.00] default -45.00 steps 2147483647",
                                  "parameter 1: Path calibration [-24.00 .. 24.00] default 0.00 steps 2147483647" })
        EXPECT_TRUE(seen.contains(expected)) << expected << "\n" << run.output;
}

// A state the host tool saved, with the plug-in's own XML inside it edited by `edit`, as a user
// edits a project by hand, written to `file`. The host tool keeps the plug-in's block
// base64-encoded under "IComponent".
juce::File editedState(const juce::File& saved, const juce::File& file, const std::function<void(juce::XmlElement&)>& edit)
{
    juce::MemoryBlock hostState;
    saved.loadFileAsData(hostState);
    const auto outer = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    auto* component = outer != nullptr ? outer->getChildByName("IComponent") : nullptr;
    if (component == nullptr)
        return {};

    juce::MemoryBlock pluginState;
    pluginState.fromBase64Encoding(component->getAllSubText());
    auto inner = juce::AudioProcessor::getXmlFromBinary(pluginState.getData(), static_cast<int>(pluginState.getSize()));
    if (inner == nullptr)
        return {};
    edit(*inner);
    juce::AudioProcessor::copyXmlToBinary(*inner, pluginState);
    component->deleteAllTextElements();
    component->addTextElement(pluginState.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary(*outer, hostState);

    file.replaceWithData(hostState.getData(), hostState.getSize());
    return file;
}

void setSavedValue(juce::XmlElement& state, const char* id, const juce::String& value)
{
    for (auto* param : state.getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == id)
            param->setAttribute("value", value);
}

class HostToolState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(host({ "state", bundlePath(), "--set", "0=-52.37", "--set", "1=3.21", "--save", hostPath(saved) }).exitCode, 0);
    }
    juce::StringArray restored(const juce::File& state) { return lines(host({ "state", bundlePath(), "--load", hostPath(state) })); }

    const velmora::test::TestFolder folder;
    const juce::File saved = folder / "state.bin";
};

TEST_F(HostToolState, RoundTripsAndForeignStateIsIgnored)
{
    auto seen = restored(saved);
    EXPECT_TRUE(seen.contains("parameter 0: Voice gate = -52.37")) << seen.joinIntoString("\n");
    EXPECT_TRUE(seen.contains("parameter 1: Path calibration = 3.21"));

    // Another plug-in's state with the same parameter ids.
    const auto foreign = editedState(saved, folder / "foreign.bin", [](juce::XmlElement& state) {
        state.setTagName("OtherPlugin");
        setSavedValue(state, "gateDb", "-60");
    });
    seen = restored(foreign);
    EXPECT_TRUE(seen.contains("parameter 0: Voice gate = -45.00")) << seen.joinIntoString("\n");
}

TEST_F(HostToolState, AValueThatIsNoFiniteNumberRestoresTheDefault)
{
    for (const char* unreadable : { "nan", "inf", "-inf", "", "loud" })
    {
        const auto edited = editedState(saved, folder / "edited.bin", [&](juce::XmlElement& state) {
            setSavedValue(state, "gateDb", unreadable);
            setSavedValue(state, "pathOffsetDb", unreadable);
        });
        const auto seen = restored(edited);
        EXPECT_TRUE(seen.contains("parameter 0: Voice gate = -45.00")) << unreadable << "\n" << seen.joinIntoString("\n");
        EXPECT_TRUE(seen.contains("parameter 1: Path calibration = 0.00")) << unreadable << "\n" << seen.joinIntoString("\n");
    }
}

// A host set to German: the knobs show a decimal point and take what a singer types there, on
// a Chinese keyboard in full-width mode too. (Not for the Windows host tool: MinGW's C++ library
// has no named locales; the Windows unit tests cover its runtime under a comma locale.)
#ifndef VELMORA_HOST_LAUNCHER
TEST_F(HostToolState, KnobTextsUnderACommaLocale)
{
    for (const auto& [gate, path] : { std::pair<const char*, const char*> { "0=-50,5", "1=1,25 dB" }, { "0=－５０。５", "1=＋１，２５ ｄＢ" } })
    {
        const auto seen = lines(host({ "state", bundlePath(), "--locale", "de_DE.UTF-8", "--set", juce::String::fromUTF8(gate), "--set",
                                       juce::String::fromUTF8(path) }));
        EXPECT_TRUE(seen.contains("parameter 0: Voice gate = -50.50")) << gate << "\n" << seen.joinIntoString("\n");
        EXPECT_TRUE(seen.contains("parameter 1: Path calibration = 1.25")) << path << "\n" << seen.joinIntoString("\n");
    }
}
#endif

// A parameter the plug-in does not have is a mistake on the command line: named, exit status 2,
// nothing saved.
TEST_F(HostToolState, ASettingOfNoParameterIsRefused)
{
    const auto out = folder / "never-saved.bin";
    for (const char* command : { "state", "stream" })
    {
        juce::StringArray args { command, bundlePath(), "--set", "5=-50" };
        if (juce::String(command) == "state")
            args.addArray({ "--save", hostPath(out) });
        const auto run = host(args);
        EXPECT_EQ(run.exitCode, 2) << command << "\n" << run.output;
        EXPECT_TRUE(run.output.contains("error: --set 5=-50: the plug-in has no parameter 5 (it has ")) << run.output;
        EXPECT_FALSE(out.exists());
    }
}

// The instance ids that answer "discover". The host changes nothing while it waits for the
// test, so the window can be long enough for a loaded machine.
std::set<juce::String> answeringInstances()
{
    velmora::player::PlayerLink link;
    std::set<juce::String> ids;
    for (const auto& found : velmora::player::discoverInstances(link, 1'000))
        ids.insert(found.instanceId);
    return ids;
}

TEST(HostTool, SixteenInstancesAnswerEachOnItsPortAndASeventeenthStillPassesAudio)
{
    SKIP_WITHOUT_OWN_NETWORK();
    // Closed in a shuffled order, the last loaded (which found no free port) among them, each
    // when the test has seen the last close.
    const juce::StringArray order { "5", "0", "16", "11", "2", "15", "8", "13", "1", "9", "4", "14", "7", "12", "3", "10", "6" };
    velmora::test::RunningTool host;
    ASSERT_TRUE(host.start(velmora::test::hostCommand({ "instances", bundlePath(), "--count", "17", "--close-order",
                                                        order.joinIntoString(","), "--close-on-input" })));
    ASSERT_EQ(host.nextLine(), "loaded 17 instances");

    std::set<juce::String> answering;
    EXPECT_TRUE(velmora::test::eventually([&] { return (answering = answeringInstances()).size() == 16; }))
        << answering.size() << " instances answer";
    int closesWithoutPort = 0;
    for (const auto& index : order)
    {
        host.writeLine("close");
        ASSERT_EQ(host.nextLine(), "closed " + index);
        const auto now = answeringInstances();
        EXPECT_TRUE(std::includes(answering.begin(), answering.end(), now.begin(), now.end())) << "closing " << index << " disturbed another";
        EXPECT_LE(answering.size() - now.size(), 1u) << "closing " << index;
        closesWithoutPort += answering.size() == now.size() ? 1 : 0;
        answering = now;
    }
    EXPECT_EQ(closesWithoutPort, 1);
    EXPECT_TRUE(answering.empty());
    const auto ended = host.finish();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.output.trim(), "passthrough: bit-exact in every instance");
}

class Passthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(Passthrough, AudioLeavesBitExact)
{
    const auto run = host({ "stream", bundlePath(), "--tone", "200:-12:3", "--channels", GetParam(), "--block", "333", "--check-passthrough" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(lines(run).contains("passthrough: bit-exact")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(HostTool, Passthrough, ::testing::Values("1", "2"));

// The level ("liveDb") the first instance to answer measures, as soon as it measures sound
// (above -100 dBFS); minus infinity when none does within `timeoutMs`.
double measuredSoundLevel(int timeoutMs)
{
    velmora::player::PlayerLink link;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    do
    {
        for (int port = velmora::link::kFirstPort; port <= velmora::link::kLastPort; ++port)
            link.send(velmora::player::discoverMessage(), port);
        for (auto hello = link.receive(200); hello["type"] == "hello"; hello = link.receive(50))
            if (const double level = hello["liveDb"]; level > -100.0)
                return level;
    } while (juce::Time::getMillisecondCounter() < deadline);
    return -std::numeric_limits<double>::infinity();
}

// A host that asks for a bus arrangement through VST3 itself and then hands the plug-in buses
// as wide as it likes: a mono track given a mono arrangement (as most hosts give it), a stereo
// one, and Ardour 7's mono track with strict I/O, which asks for stereo in and mono out and then
// passes two channels on each bus. The vocal leaves unchanged on the channels of the arrangement
// the plug-in settled on, silence on any other, and the plug-in measures it.
struct AskedBuses
{
    const char* asked;
    const char* hostChannels;
    const char* answer;
};

void PrintTo(const AskedBuses& buses, std::ostream* out)
{
    *out << "asked " << buses.asked << ", host buses " << buses.hostChannels << " wide";
}

class AskedArrangement : public ::testing::TestWithParam<AskedBuses> {};

TEST_P(AskedArrangement, TheVocalPassesUnchangedAndIsMeasured)
{
    velmora::test::RunningTool host;
    ASSERT_TRUE(host.start(velmora::test::hostCommand({ "stream", bundlePath(), "--ask", GetParam().asked, "--channels",
                                                        GetParam().hostChannels, "--tone", "200:-12:3", "--realtime",
                                                        "--check-passthrough" })));
    EXPECT_EQ(host.nextLine(), GetParam().answer);
    EXPECT_NEAR(measuredSoundLevel(velmora::test::kPatienceMs), -12.0, 0.3) << "the level the plug-in measured";
    const auto ended = host.finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    EXPECT_TRUE(ended.output.contains("passthrough: bit-exact")) << ended.output;
}

INSTANTIATE_TEST_SUITE_P(HostTool, AskedArrangement,
                         ::testing::Values(AskedBuses { "1:1", "1", "asked 1->1: accepted, settled on 1->1" },
                                           AskedBuses { "2:2", "2", "asked 2->2: accepted, settled on 2->2" },
                                           AskedBuses { "2:1", "2", "asked 2->1: refused, settled on 1->1" }),
                         [](const auto& testCase) { return juce::String(testCase.param.asked).replace(":", "to").toStdString(); });

} // namespace
