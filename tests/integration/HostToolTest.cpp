// The built Velmora.vst3, loaded by the headless host tool in its own process, as a host
// would load it.

#include "support/HostTool.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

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

juce::File tempFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(juce::String("velmora-") + name);
}

TEST(HostTool, SeesTheIdentityBusesAndParameters)
{
    const auto run = host({ "info", bundlePath() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto seen = lines(run);
    for (const char* expected : { "name: Velmora", "vendor: Tarsel Audio", "version: 0.2.2", "category: Fx|Analyzer",
                                  "input bus: Vocal + Reverb", "output bus: Vocal + Reverb", "midi: no", "latency: 0",
                                  "tail: 0", "layout mono->mono: supported", "layout stereo->stereo: supported",
                                  "layout mono->stereo: refused", "layout stereo->mono: refused",
                                  "layout stereo->5.1: refused", "layout 5.1->5.1: refused", "layout 7.1->7.1: refused",
                                  "parameter 0: Voice gate [-70.00 .. -20.00] default -45.00 steps 2147483647",
                                  "parameter 1: Path calibration [-24.00 .. 24.00] default 0.00 steps 2147483647" })
        EXPECT_TRUE(seen.contains(expected)) << expected << "\n" << run.output;
}

TEST(HostTool, StateRoundTripsAndForeignStateIsIgnored)
{
    const auto saved = tempFile("state.bin");
    ASSERT_EQ(host({ "state", bundlePath(), "--set", "0=-52.37", "--set", "1=3.21", "--save", hostPath(saved) }).exitCode, 0);

    auto restored = lines(host({ "state", bundlePath(), "--load", hostPath(saved) }));
    EXPECT_TRUE(restored.contains("parameter 0: Voice gate = -52.37")) << restored.joinIntoString("\n");
    EXPECT_TRUE(restored.contains("parameter 1: Path calibration = 3.21"));

    // Another plug-in's state with the same parameter ids.
    juce::XmlElement foreign("OtherPlugin");
    auto* param = foreign.createNewChildElement("PARAM");
    param->setAttribute("id", "gateDb");
    param->setAttribute("value", -60.0);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(foreign, block);
    const auto foreignFile = tempFile("foreign.bin");
    ASSERT_TRUE(foreignFile.replaceWithData(block.getData(), block.getSize()));

    restored = lines(host({ "state", bundlePath(), "--load", hostPath(foreignFile) }));
    EXPECT_TRUE(restored.contains("parameter 0: Voice gate = -45.00")) << restored.joinIntoString("\n");
    saved.deleteFile();
    foreignFile.deleteFile();
}

class Passthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(Passthrough, AudioLeavesBitExact)
{
    const auto run = host({ "stream", bundlePath(), "--tone", "200:-12:3", "--channels", GetParam(), "--block", "333", "--check-passthrough" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(lines(run).contains("passthrough: bit-exact")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(HostTool, Passthrough, ::testing::Values("1", "2"));

} // namespace
