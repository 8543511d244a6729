// Sequences of well-formed but randomised messages from several clients, with live frames,
// the editor's cancel and the worker's turns in between.

#include "LinkInvariants.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace
{
using namespace velmora;

const char* const kClients[] = { "player", "viewer" };
const int kPorts[] = { 50000, 50001 };
const char* const kSessions[] = { "s1", "s2", "s3" };
const char* const kSongs[] = { "song", "other" };

player::PlayerIdentity identity(FuzzedDataProvider& in)
{
    return { fuzz::kInstanceId, kClients[in.ConsumeIntegralInRange(0, 1)], kSongs[in.ConsumeIntegralInRange(0, 1)],
             in.ConsumeBool() ? "1" : "2", kSessions[in.ConsumeIntegralInRange(0, 2)] };
}

player::ReferenceLevel level(FuzzedDataProvider& in)
{
    return { static_cast<double>(in.ConsumeIntegralInRange(0, 50)), in.ConsumeFloatingPointInRange(-130.0, 30.0),
             in.ConsumeFloatingPointInRange(0.0, 300.0), in.ConsumeBool(), in.ConsumeIntegralInRange(0, 7) != 0 };
}

juce::Array<juce::var> curve(FuzzedDataProvider& in)
{
    auto gains = player::quadraticGainCurve();
    if (in.ConsumeBool())
        gains.set(in.ConsumeIntegralInRange(0, 100), in.ConsumeFloatingPointInRange(-1.0, 17.0));
    return gains;
}

juce::var message(FuzzedDataProvider& in, int kind)
{
    const auto who = identity(in);
    switch (kind)
    {
        case 0: return player::startMessage(who, curve(in), in.ConsumeFloatingPointInRange(-5.0, 105.0), in.ConsumeFloatingPointInRange(5.0, 65.0));
        case 1: return player::referenceMessage(who, level(in));
        case 2: return player::pollMessage(who);
        case 3: return player::cancelMessage(who);
        default: return player::monitorMessage(who, level(in));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    fuzz::FuzzedLink link;
    while (in.remaining_bytes() > 0)
    {
        const int op = in.ConsumeIntegralInRange(0, 8);
        if (op <= 4)
        {
            const auto before = link.statusText();
            const auto m = message(in, op);
            link.handler.handleLinkMessage(m, kPorts[in.ConsumeIntegralInRange(0, 1)], link.clock.nowMs());
            fuzz::checkAfterMessage(link, before);
        }
        else if (op == 5)
        {
            link.clock.advance(in.ConsumeFloatingPointInRange(0.0, 3000.0));
            link.worker.advance(link.clock.nowMs());
        }
        else if (op == 6)
            for (int n = in.ConsumeIntegralInRange(0, 30); n > 0; --n)
                link.shared.frames.push({ link.clock.nowMs() - in.ConsumeFloatingPointInRange(0.0, 200.0),
                                          in.ConsumeFloatingPointInRange(-120.0, 0.0), in.ConsumeFloatingPointInRange(0.0, 1.2),
                                          in.ConsumeBool() });
        else if (op == 7)
            link.shared.live.cancelRequested.exchange(true);
        else
            link.gateDb = in.ConsumeFloatingPointInRange(-70.0f, -20.0f);
        fuzz::checkStatusDocument(link.shared.status.get());
    }
    return 0;
}
