/*
 * Runs the whole processor with its own link thread and a real socket, as a host and a player
 * would use it. Audio enters through processBlock on the test's thread, messages enter over
 * loopback, and the worker brings both together. The tests cover taking ports, a full measurement
 * with and without other traffic, and a cancel from the plugin. Because the worker runs by itself,
 * they wait for a port or poll for a state. Instances share ports 39840 to 39855, so programs
 * holding these ports can affect the outcome.
 */
#include "plugin/BalanceProcessor.h"
#include "support/Eventually.h"
#include "support/LinkMessages.h"
#include "support/OwnNetwork.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace velmora::measurement
{
namespace
{
using namespace test;

// Waits until the processor's worker has bound its port (or given up).
int boundPort(const plugin::BalanceProcessor& p)
{
    // Giving up shows as the error state with port 0, so callers that need the link must check for
    // a port above 0.
    eventually([&] { return p.getLinkPort() != 0 || p.getStatusDocument()["state"] == "error"; });
    return p.getLinkPort();
}

juce::var addressed(juce::var message, const plugin::BalanceProcessor& p)
{
    return with(message, "instanceId", p.getInstanceId());
}

TEST(LinkThread, WithEveryPortTakenTheLinkReportsItAndStops)
{
    // Declared before the processor, so the ports stay taken until it has been destroyed.
    std::vector<std::unique_ptr<juce::DatagramSocket>> holders;
    for (int port = 39840; port <= 39855; ++port)
    {
        auto socket = std::make_unique<juce::DatagramSocket>(false);
        // Set before binding; with reuse on, the processor might bind a port that is already held
        // here.
        socket->setEnablePortReuse(false);
        if (socket->bindToPort(port, "127.0.0.1"))
            holders.push_back(std::move(socket)); // a port held elsewhere is taken as well
    }

    plugin::BalanceProcessor p;
    EXPECT_EQ(boundPort(p), 0);
    const auto status = p.getStatusDocument();
    EXPECT_EQ(status["state"].toString(), "error");
    EXPECT_EQ(status["code"].toString(), "port_unavailable");
    EXPECT_EQ(status["message"].toString(), juce::String::fromUTF8("本机联动端口 39840–39855 均不可用。"));
    EXPECT_EQ(static_cast<int>(status["port"]), 0);

    // Long enough for a running loop to have added points to the chart.
    juce::Thread::sleep(250);
    EXPECT_TRUE(p.getChartSnapshot().points.empty()); // no loop runs
}

TEST(LinkThread, SixteenInstancesTakeEveryPortAndASeventeenthStillPassesAudio)
{
    // All sixteen ports must be free, which cannot be relied on where other programs share the
    // network.
    SKIP_WITHOUT_OWN_NETWORK();
    std::vector<std::unique_ptr<plugin::BalanceProcessor>> instances;
    // A set drops duplicates, so equality with the sixteen ports also proves that no two instances
    // share one.
    std::set<int> ports;
    for (int i = 0; i < 16; ++i)
    {
        instances.push_back(std::make_unique<plugin::BalanceProcessor>());
        ports.insert(boundPort(*instances.back()));
    }
    EXPECT_EQ(ports, (std::set<int> { 39840, 39841, 39842, 39843, 39844, 39845, 39846, 39847, 39848, 39849, 39850, 39851,
                                      39852, 39853, 39854, 39855 }));

    plugin::BalanceProcessor seventeenth;
    EXPECT_EQ(boundPort(seventeenth), 0);
    EXPECT_EQ(seventeenth.getStatusDocument()["code"].toString(), "port_unavailable");
    seventeenth.prepareToPlay(48000.0, 480);
    juce::AudioBuffer<float> block(2, 480), original;
    juce::MidiBuffer midi;
    for (int n = 0; n < 20; ++n)
    {
        // The offset n * 480 continues the sine where the previous block stopped. Twenty blocks of
        // 480 samples at 48 kHz make 200 ms.
        for (int ch = 0; ch < 2; ++ch)
            fill(block, ch, sine(220.0, 0.3, 48000.0, n * 480));
        // processBlock works in place, so the input has to be copied first. Comparing bytes
        // demands unchanged samples, with no rounding allowed.
        original.makeCopyOf(block);
        seventeenth.processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ(std::memcmp(block.getReadPointer(ch), original.getReadPointer(ch), 480 * sizeof(float)), 0);
    }
}

TEST(LinkThread, ASecondInstanceTakesTheNextFreePort)
{
    plugin::BalanceProcessor first, second;
    // Both workers may be binding at the same time, so the test does not say which instance gets
    // the lower port, just that the ports differ and lie in the range.
    const int a = boundPort(first), b = boundPort(second);
    ASSERT_GE(a, 39840);
    ASSERT_GE(b, 39840);
    EXPECT_NE(a, b);
    EXPECT_LE(std::max(a, b), 39855);

    player::PlayerLink player;
    EXPECT_EQ(player.ask(discoverMessage(), a)["instanceId"].toString(), first.getInstanceId());
    const auto hello = player.ask(discoverMessage(), b);
    EXPECT_EQ(hello["instanceId"].toString(), second.getInstanceId());
    EXPECT_EQ(hello["type"].toString(), "hello");
    EXPECT_EQ(static_cast<int>(hello["port"]), b);
}

// A 10 s measurement through the real thread and socket: audio from this thread, the player
// stand-in on loopback, time moved by hand in 100 ms steps. The singer is 4 dB above the
// reference, beyond the quadratic curve's 100 %.
class RealMeasurement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each step needs the one before: a port to talk to, a prepared processor, proof that this
        // instance answers there, and then the start, whose reply must already say "measuring".
        ASSERT_GT(port, 0);
        processor.prepareToPlay(48000.0, 480);
        ASSERT_EQ(player.ask(discoverMessage(), port)["instanceId"].toString(), processor.getInstanceId());
        player.send(addressed(monitorMessage(1), processor), port);
        ASSERT_EQ(player.ask(addressed(with(startMessage(), "durationSeconds", 10), processor), port)["state"].toString(), "measuring");
    }

    // 100 ms of singing and one reference level, then a poll; the poll's answer comes after the
    // reference was handled at this clock time. A poll lost in a full socket buffer is repeated.
    juce::var singAndPoll(int step)
    {
        // The clock moves before the audio and the level are sent, so both belong to the new step.
        clock.advance(100.0);
        // Ten blocks of 480 samples are 4800 samples, 100 ms at 48 kHz, matching the clock's step.
        // The sample offset runs on across steps and keeps the sine free of jumps.
        for (int block = 0; block < 10; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                fill(buffer, ch, sine(200.0, sineAmplitudeForDb(-20.0), 48000.0, (step * 10 + block) * 480));
            processor.processBlock(buffer, midi);
        }
        player.send(addressed(referenceMessage(step, -24.0), processor), port);
        juce::var status;
        // Up to five tries of 300 ms. If all of them fail, the returned value is not an object,
        // and the callers check for that.
        for (int attempt = 0; attempt < 5 && ! status.isObject(); ++attempt)
            status = player.ask(poll, port, 300);
        return status;
    }

    void expectTheRecommendation(const juce::var& status)
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(status["state"].toString(), "complete") << status["message"].toString();
        EXPECT_EQ(status["code"].toString(), "reduce_vocal");
        // The voice at -20 dB against the reference at -24 dB gives the 4 dB. Of the 10 s, 9.5
        // must be paired, which leaves room for five lost steps of 100 ms.
        EXPECT_NEAR(static_cast<double>(status["result"]["reduceVocalDb"]), 4.0, 0.05);
        EXPECT_EQ(static_cast<int>(status["result"]["alignmentMs"]), 0);
        EXPECT_GE(static_cast<double>(status["pairedSeconds"]), 9.5);
    }

    // The order matters: the processor takes the clock, port waits for that processor's worker to
    // bind, and poll needs the processor's instance id.
    plugin::ManualClock clock;
    plugin::BalanceProcessor processor { clock };
    const int port = boundPort(processor);
    player::PlayerLink player;
    const juce::var poll = addressed(sessionMessage("poll"), processor);
    juce::AudioBuffer<float> buffer { 2, 480 };
    juce::MidiBuffer midi;
};

TEST_F(RealMeasurement, CompletesWithTheRecommendation)
{
    juce::var status;
    for (int step = 1; step <= 100; ++step)
    {
        status = singAndPoll(step);
        ASSERT_TRUE(status.isObject());
        // Step 100 brings the clock to 10 s, exactly the deadline, so the state may be either one
        // by then and is not checked.
        if (step < 100)
        {
            ASSERT_EQ(status["state"].toString(), "measuring") << status["message"].toString();
        }
    }
    clock.advance(10.0); // past the deadline: the frame dated at it is in
    for (int i = 0; i < 100 && status["state"] == "measuring"; ++i)
        status = player.ask(poll, port);
    expectTheRecommendation(status);
    EXPECT_EQ(processor.getStatusDocument()["state"].toString(), "complete");
}

// An object of about 8 KB with hundreds of members under names never sent before.
std::string manyNewMembers(const juce::String& instanceId, juce::Random& random)
{
    std::string text = R"({"v": 1, "type": "poll", "instanceId": ")" + instanceId.toStdString() + "\"";
    // A member adds at most 23 bytes, so the text ends at 8023 bytes or fewer, below the 8191 the
    // transport accepts. Names that never repeat would make memory grow if they were kept.
    while (text.size() < 8000)
        text += ", \"" + juce::String::toHexString(random.nextInt64()).toStdString() + "\": 1";
    return text + "}";
}

// Other local programs flooding the port with a mix of valid and invalid datagrams.
class Flood final : public juce::Thread
{
public:
    Flood(int portToFlood, juce::String instance, int seed) : juce::Thread("flood"), port(portToFlood), instanceId(std::move(instance)), random(seed) {}

    void run() override
    {
        player::PlayerLink link;
        // Carries the right instance id, so these messages are not dropped for a wrong address;
        // what differs is the sender's name, one of "stranger0" to "stranger4".
        const player::PlayerIdentity stranger { instanceId, "stranger" + juce::String(random.nextInt(5)), "song", "1", "s1" };
        while (! threadShouldExit())
        {
            // nextInt(7) gives 0 to 6, so 6 takes the default: a bare number, valid JSON but no
            // object. Case 4 sends up to 8999 unclosed brackets, some of them beyond the size
            // limit.
            switch (random.nextInt(7))
            {
                case 0: link.send(player::discoverMessage(), port); break;
                case 1: link.send(player::pollMessage(stranger), port); break;
                case 2: link.send(player::monitorMessage(stranger, { random.nextDouble() * 1e6, -20.0, 0.0, true, true }), port); break;
                case 3: link.send(player::startMessage(stranger, player::quadraticGainCurve(), 50.0, 10.0), port); break;
                case 4: link.sendBytes(std::string(static_cast<size_t>(random.nextInt(9000)), '['), port); break;
                case 5: link.sendBytes(manyNewMembers(instanceId, random), port); break;
                default: link.sendBytes(juce::String(random.nextInt64()).toStdString(), port); break;
            }
            ++sent;
            juce::Thread::sleep(2); // together about half of what the worker reads (32 a turn)
            // Empties the replies so that they do not pile up in this socket.
            while (link.receiveBytes(0)) {}
        }
    }

    const int port;
    const juce::String instanceId;
    juce::Random random;
    std::atomic<int> sent { 0 };
};

std::size_t residentBytes()
{
    // The second field of statm is the resident size in pages, hence index 1 and the page size as
    // factor. This ties the test to Linux.
    const auto pages = juce::StringArray::fromTokens(juce::File("/proc/self/statm").loadFileAsString(), " ", {})[1].getLargeIntValue();
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(RealMeasurement, CompletesWhileOthersFloodThePort)
{
    std::vector<std::unique_ptr<Flood>> floods;
    for (int i = 0; i < 3; ++i)
        floods.push_back(std::make_unique<Flood>(port, processor.getInstanceId(), i));
    for (auto& flood : floods)
        flood->startThread();
    const auto memoryBefore = residentBytes();

    juce::var status;
    // No extra 10 ms here as in the quiet test: step 101 carries the clock past the deadline, and
    // the remaining steps leave the worker time to finish.
    for (int step = 1; step <= 105 && status["state"] != "complete"; ++step)
    {
        status = singAndPoll(step);
        ASSERT_TRUE(status.isObject()) << "no answer to the measuring client's poll at step " << step;
        juce::Thread::sleep(80); // time for the floods
    }

    // The threads must have ended before their counters are added up and memory is measured.
    for (auto& flood : floods)
        flood->stopThread(2000);
    int flooded = 0;
    for (auto& flood : floods)
        flooded += flood->sent;
    // With at least 80 ms a step, 105 steps take 8.4 s; three threads sending at most 500 a second
    // each come to about 12,600.
    EXPECT_GT(flooded, 5'000); // about 12,000 in a plain build, fewer under a sanitizer
    expectTheRecommendation(status);
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    // (A sanitizer's allocator holds freed memory back, so the figure means nothing there.)
    EXPECT_LT(residentBytes(), memoryBefore + 16 * 1024 * 1024);
#endif
}

TEST(LinkThread, TheEditorsCancelEndsAMeasurement)
{
    plugin::BalanceProcessor p;
    const int port = boundPort(p);
    ASSERT_GT(port, 0);
    player::PlayerLink player;
    ASSERT_EQ(player.ask(addressed(startMessage(), p), port)["state"].toString(), "measuring");

    // The worker runs on its own thread, so the new state may take a while to show; hence the
    // repeated polls. The message must name the plugin as the place of the cancel.
    p.requestCancel();
    const auto poll = addressed(sessionMessage("poll"), p);
    juce::var status;
    for (int i = 0; i < 100 && status["state"] != "cancelled"; ++i)
        status = player.ask(poll, port);
    EXPECT_EQ(status["state"].toString(), "cancelled");
    EXPECT_EQ(status["message"].toString(), juce::String::fromUTF8("已在插件中取消检测。"));
}

} // namespace
} // namespace velmora::measurement
