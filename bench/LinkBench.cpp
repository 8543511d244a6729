// The link's cost per message on the worker thread, without a socket.

#include "link/JsonText.h"
#include "link/LinkRequestHandler.h"
#include "link/LinkTransport.h"
#include "link/StatusDocument.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"

#include <benchmark/benchmark.h>

namespace velmora
{
namespace
{
constexpr int kPort = 50000;

class NoReplies final : public link::ReplyChannel
{
public:
    void write(const char*, int, int) override {}
};

// A handler in the middle of a measurement, with the player's identity.
struct LinkUnderLoad
{
    plugin::ManualClock clock;
    plugin::SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    NoReplies replies;
    const juce::String instanceId { "0123456789abcdef0123456789abcdef" };
    link::LinkRequestHandler handler { { instanceId, clock, shared, { gateDb, pathOffsetDb }, replies } };
    player::PlayerIdentity who { instanceId, "bench", "song", "1", "bench-session" };

    LinkUnderLoad() { handler.handleLinkMessage(player::startMessage(who, player::quadraticGainCurve(), 50.0, 60.0), kPort, clock.nowMs()); }
};

// args: 0 discover, 1 monitor, 2 start (a repeat of the running one), 3 poll, 4 reference.
void handleLinkMessage(benchmark::State& state)
{
    LinkUnderLoad link;
    double seq = 0.0;
    const auto messageFor = [&](int type) {
        const player::WindowLevel level { ++seq, -20.0, 0.0, true, true };
        switch (type)
        {
            case 0: return player::discoverMessage();
            case 1: return player::monitorMessage(link.who, level);
            case 2: return player::startMessage(link.who, player::quadraticGainCurve(), 50.0, 60.0);
            case 3: return player::pollMessage(link.who);
            default: return player::referenceMessage(link.who, level);
        }
    };
    const auto type = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto message = messageFor(type);
        link.clock.advance(0.01); // reference levels must move forward in time
        state.ResumeTiming();
        link.handler.handleLinkMessage(message, kPort, link.clock.nowMs());
    }
}

BENCHMARK(handleLinkMessage)->ArgName("type")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A datagram's text as the worker turn takes it: read, then handled. args: 0 a poll of the
// measuring player; 1 an object of about 8 KB with hundreds of members under names never sent
// before (the worker must not pool them, or the pool and every turn grow without end).
void readAndHandleDatagram(benchmark::State& state)
{
    LinkUnderLoad link;
    const bool manyNewNames = state.range(0) == 1;
    const auto poll = link::toJsonText(player::pollMessage(link.who)).toStdString();
    juce::Random random(1);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto text = poll;
        if (manyNewNames)
            while (text.size() < 8000)
                text.insert(text.size() - 1, ", \"" + juce::String::toHexString(random.nextInt64()).toStdString() + "\": 1");
        state.ResumeTiming();
        link.handler.handleLinkMessage(link::parseDatagram(text.data(), static_cast<int>(text.size())), kPort, link.clock.nowMs());
    }
}

BENCHMARK(readAndHandleDatagram)->ArgName("newNames")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A status document and its one-line JSON text, as every answer and publication makes it.
void statusDocumentText(benchmark::State& state)
{
    LinkUnderLoad link;
    for (auto _ : state)
        benchmark::DoNotOptimize(link::toJsonText(link.handler.buildStatusDocument()));
}

BENCHMARK(statusDocumentText)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
