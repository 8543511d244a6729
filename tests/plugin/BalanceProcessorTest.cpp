/*
 * Drives a BalanceProcessor through the calls a host makes: it asks for identity and bus layouts,
 * sets parameters, saves and restores state, and plays audio blocks. Saved state travels as a
 * binary block around XML, which the tests open to inspect or build by hand to damage. Levels take
 * a longer path: processBlock feeds the audio in, a worker publishes the result later, and
 * getStatusDocument shows it, so that test keeps playing and polling. prepareToPlay comes before
 * the first block.
 */
#include "plugin/BalanceProcessor.h"
#include "support/CommaLocale.h"
#include "support/Eventually.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmora::plugin
{
namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Without the input bus the layout is that of a pure generator, which has an output and nothing to
// pass through.
Layout layout(const juce::AudioChannelSet& in, const juce::AudioChannelSet& out, bool withInput = true)
{
    Layout l;
    if (withInput)
        l.inputBuses.add(in);
    l.outputBuses.add(out);
    return l;
}

float parameterValue(BalanceProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue(id)->load();
}

void setParameter(BalanceProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.parameters.getParameter(id);
    // The host side of a parameter works in 0..1, so the plain value is converted first: -45 in
    // the gate's range of -70..-20 becomes 0.5.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
}

TEST(BalanceProcessor, IdentifiesItselfToTheHost)
{
    BalanceProcessor p;
    EXPECT_EQ(p.getName(), "Velmora");
    EXPECT_FALSE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_FALSE(p.isMidiEffect());
    // No tail and no latency: the audio passes straight through, so a host has nothing to wait for
    // or to compensate.
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p.getLatencySamples(), 0);
    EXPECT_TRUE(p.hasEditor());
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_EQ(p.getProgramName(0), "");
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Vocal + Reverb");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Vocal + Reverb");
    EXPECT_EQ(p.getMainBusNumInputChannels(), 2);
    EXPECT_FALSE(p.supportsDoublePrecisionProcessing());
}

TEST(BalanceProcessor, AcceptsMonoOrStereoPassedStraightThrough)
{
    BalanceProcessor p;
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE(p.isBusesLayoutSupported(layout(Set::mono(), Set::mono())));
    EXPECT_TRUE(p.isBusesLayoutSupported(layout(Set::stereo(), Set::stereo())));
    EXPECT_FALSE(p.isBusesLayoutSupported(layout(Set::mono(), Set::stereo())));
    EXPECT_FALSE(p.isBusesLayoutSupported(layout(Set::stereo(), Set::mono())));
    EXPECT_FALSE(p.isBusesLayoutSupported(layout(Set::stereo(), Set::stereo(), false)));
    EXPECT_FALSE(p.isBusesLayoutSupported(layout(Set::create5point1(), Set::create5point1())));
    // Input and output match here too, so equality alone is not enough: the layout must be mono or
    // stereo.
    EXPECT_FALSE(p.isBusesLayoutSupported(layout(Set::disabled(), Set::disabled())));
}

TEST(BalanceProcessor, ParametersHaveTheirIdsRangesAndDefaults)
{
    BalanceProcessor p;
    const auto& params = p.getParameters();
    // Fatal on a mismatch, because the loop below indexes both parameters. Their order is checked
    // along with their number.
    ASSERT_EQ(params.size(), 2);

    struct Expected { const char* id; const char* name; float lo, hi, def; };
    const Expected expected[] = { { "gateDb", "Voice gate", -70.0f, -20.0f, -45.0f },
                                  { "pathOffsetDb", "Path calibration", -24.0f, 24.0f, 0.0f } };
    for (int i = 0; i < 2; ++i)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(params[i]);
        ASSERT_NE(parameter, nullptr);
        const auto& e = expected[i];
        EXPECT_EQ(parameter->getParameterID(), e.id);
        EXPECT_EQ(parameter->getName(100), e.name);
        EXPECT_EQ(parameter->range.start, e.lo);
        EXPECT_EQ(parameter->range.end, e.hi);
        EXPECT_EQ(parameter->range.interval, 0.01f);
        EXPECT_EQ(parameter->range.skew, 1.0f);
        EXPECT_EQ(parameter->get(), e.def);
        EXPECT_EQ(parameter->getVersionHint(), 1);
        EXPECT_EQ(parameter->getLabel(), "");
    }
    // The interval of 0.01 gives the text its two decimals.
    EXPECT_EQ(params[0]->getCurrentValueAsText(), "-45.00");
}

TEST(BalanceProcessor, StateRoundTripsAndIgnoresForeignData)
{
    BalanceProcessor source;
    setParameter(source, "gateDb", -52.37f);
    setParameter(source, "pathOffsetDb", 3.21f);
    juce::MemoryBlock state;
    source.getStateInformation(state);
    const auto xml = BalanceProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    // The root tag is part of the saved format. Changing it would make blocks saved under this
    // name look foreign on restore.
    EXPECT_EQ(xml->getTagName(), "TarselBalance");
    EXPECT_EQ(xml->getNumChildElements(), 2);

    BalanceProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NEAR(parameterValue(restored, "gateDb"), -52.37f, 1e-4f);
    EXPECT_NEAR(parameterValue(restored, "pathOffsetDb"), 3.21f, 1e-4f);

    // Well formed, with a real parameter id and a value inside its range; only the root tag is
    // foreign. A gate of -60 afterwards would mean that the tag was not checked.
    juce::XmlElement foreign("OtherPlugin");
    auto* param = foreign.createNewChildElement("PARAM");
    param->setAttribute("id", "gateDb");
    param->setAttribute("value", -60.0);
    juce::MemoryBlock foreignState;
    BalanceProcessor::copyXmlToBinary(foreign, foreignState);
    restored.setStateInformation(foreignState.getData(), static_cast<int>(foreignState.getSize()));
    const char garbage[] = "definitely not a state block";
    restored.setStateInformation(garbage, sizeof(garbage));
    // One check covers both blocks: neither the foreign tree nor the garbage may move the value
    // restored before them.
    EXPECT_NEAR(parameterValue(restored, "gateDb"), -52.37f, 1e-4f);
}

// A saved state as a hand-edited or damaged project holds it.
juce::MemoryBlock savedState(const juce::String& gateValue, const juce::String& pathValue)
{
    juce::XmlElement state("TarselBalance");
    // The values are written as text, so that a test can store what no float attribute would hold,
    // such as "loud" or an empty string.
    for (const auto& [id, value] : { std::pair { "gateDb", gateValue }, std::pair { "pathOffsetDb", pathValue } })
    {
        auto* param = state.createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", value);
    }
    juce::MemoryBlock block;
    BalanceProcessor::copyXmlToBinary(state, block);
    return block;
}

TEST(BalanceProcessor, ASavedValueThatIsNoFiniteNumberRestoresTheDefault)
{
    BalanceProcessor p;
    for (const char* unreadable : { "nan", "inf", "-inf", "", "loud" })
    {
        // Both parameters start away from their defaults. Otherwise a restore that merely left the
        // old value alone would pass as one that set the default.
        setParameter(p, "gateDb", -60.0f);
        setParameter(p, "pathOffsetDb", 6.0f);
        const auto state = savedState(unreadable, unreadable);
        p.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(parameterValue(p, "gateDb"), -45.0f) << '"' << unreadable << '"';
        EXPECT_EQ(parameterValue(p, "pathOffsetDb"), 0.0f) << '"' << unreadable << '"';
    }

    // Finite numbers outside the range are clamped and do not fall back to the default: 1000
    // becomes the gate's upper end, -20, and -30 the offset's lower end, -24.
    const auto outOfRange = savedState("1e3", "-30");
    p.setStateInformation(outOfRange.getData(), static_cast<int>(outOfRange.getSize()));
    EXPECT_EQ(parameterValue(p, "gateDb"), -20.0f);
    EXPECT_EQ(parameterValue(p, "pathOffsetDb"), -24.0f);
}

class BalanceProcessorUnderACommaLocale : public test::CommaLocale {};

// With a decimal comma, locale-dependent formatting would write "-52,37", and parsing that expects
// a point would stop at -52. A project saved on one machine must open on another.
TEST_F(BalanceProcessorUnderACommaLocale, SavesAndRestoresValuesWithADecimalPoint)
{
    BalanceProcessor source;
    setParameter(source, "gateDb", -52.37f);
    juce::MemoryBlock state;
    source.getStateInformation(state);
    const auto xml = BalanceProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    // The exact text shows the decimal point. It lies one float step from the -52.37f that was
    // set, after the way through 0..1 and back, which is why restored values are compared within
    // 1e-4.
    EXPECT_EQ(xml->getChildByAttribute("id", "gateDb")->getStringAttribute("value"), "-52.37000274658203");

    BalanceProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NEAR(parameterValue(restored, "gateDb"), -52.37f, 1e-4f);
}

TEST(BalanceProcessor, EveryInstanceHasItsOwnVersionFourId)
{
    BalanceProcessor a, b;
    const auto id = a.getInstanceId();
    EXPECT_EQ(id.length(), 32);
    EXPECT_TRUE(id.containsOnly("0123456789abcdef"));
    // In a UUID written without dashes, digit 12 is the version and the top bits of digit 16 are
    // the variant. Binary 10xx leaves 8, 9, a or b there.
    EXPECT_EQ(id[12], '4');
    EXPECT_TRUE(juce::String("89ab").containsChar(id[16]));
    EXPECT_NE(id, b.getInstanceId());
    EXPECT_EQ(a.getStatusDocument()["instanceId"].toString(), id);
}

TEST(BalanceProcessor, AudioPassesThroughBitExactly)
{
    BalanceProcessor p;
    p.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    // 40 blocks of 512 samples last about 0.43 s, longer than four 100 ms windows, so the
    // comparison also covers blocks in which a window is completed.
    for (int block = 0; block < 40; ++block)
    {
        test::fill(buffer, 0, test::whiteNoise(0.8, block));
        test::fill(buffer, 1, test::sine(220.0, 0.7, 48000.0, block * 512));
        // A NaN must come out with the same bits. It is unequal even to itself, so the check below
        // compares memory instead of values.
        buffer.setSample(0, 7, std::numeric_limits<float>::quiet_NaN());
        juce::AudioBuffer<float> original;
        // processBlock works in place, so the input has to be copied beforehand.
        original.makeCopyOf(buffer);
        p.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ(std::memcmp(buffer.getReadPointer(ch), original.getReadPointer(ch), 512 * sizeof(float)), 0);
    }
}

// The worker republishes within about 100 ms, and a level more than 500 ms old counts as gone;
// the audio goes on as in a host, so that a worker slowed by a loaded machine still finds a
// fresh window.
TEST(BalanceProcessor, PublishesTheLevelOfEachWindow)
{
    BalanceProcessor p;
    p.prepareToPlay(44100.0, 441);
    // One channel, so the level is that of the tone itself; averaged with a silent second channel
    // it would read about -23 dB.
    juce::AudioBuffer<float> buffer(1, 441);
    juce::MidiBuffer midi;
    int block = 0;
    juce::var status;
    test::eventually([&] {
        // Each turn adds 10 ms. The sample offset carries the sine on from block to block, without
        // a phase jump that would disturb the level.
        test::fill(buffer, 0, test::sine(200.0, test::sineAmplitudeForDb(-20.0), 44100.0, block++ * 441));
        p.processBlock(buffer, midi);
        status = p.getStatusDocument();
        return static_cast<double>(status["liveDb"]) > -100.0;
    });
    EXPECT_NEAR(static_cast<double>(status["liveDb"]), -20.0, 0.01);
    EXPECT_TRUE(static_cast<bool>(status["voiced"]));
}

TEST(BalanceProcessor, StopsItsSleepingWorkerPromptly)
{
    auto p = std::make_unique<BalanceProcessor>();
    juce::Thread::sleep(50); // the worker is between turns
    const auto before = std::chrono::steady_clock::now();
    // This is the reset of the unique_ptr, not of the processor: it runs the destructor, which has
    // to stop the worker.
    p.reset();
    const auto elapsed = std::chrono::steady_clock::now() - before;
    // Half the timeout separates a worker that woke up and left from a stop that waited the full
    // kStopTimeoutMs.
    EXPECT_LT(elapsed, std::chrono::milliseconds(BalanceProcessor::kStopTimeoutMs / 2));
}

} // namespace
} // namespace velmora::plugin
