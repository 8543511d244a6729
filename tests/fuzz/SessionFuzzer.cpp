// Sequences of well-formed but randomised messages from several clients, with live frames,
// the editor's cancel and the worker's turns in between.

#include "LinkInvariants.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

namespace
{
using namespace velmora;

// The pools are small so that random messages often meet: there are 24 identities in all, so a
// repeated session, a rival client or a changed revision turns up within a few messages.
const char* const kClients[] = { "player", "viewer" };
const int kPorts[] = { 50000, 50001 };
const char* const kSessions[] = { "s1", "s2", "s3" };
const char* const kSongs[] = { "song", "other" };

player::PlayerIdentity identity(FuzzedDataProvider& in)
{
    // A braced list is evaluated left to right, so the same input bytes give the same identity
    // with any compiler.
    return { fuzz::kInstanceId, kClients[in.ConsumeIntegralInRange(0, 1)], kSongs[in.ConsumeIntegralInRange(0, 1)],
             in.ConsumeBool() ? "1" : "2", kSessions[in.ConsumeIntegralInRange(0, 2)] };
}

player::WindowLevel level(FuzzedDataProvider& in)
{
    // Sequence numbers from 0 to 50 are drawn at random, so they repeat and run backwards. The
    // last flag is true in seven cases out of eight.
    return { static_cast<double>(in.ConsumeIntegralInRange(0, 50)), in.ConsumeFloatingPointInRange(-130.0, 30.0),
             in.ConsumeFloatingPointInRange(0.0, 300.0), in.ConsumeBool(), in.ConsumeIntegralInRange(0, 7) != 0 };
}

link::GainCurve curve(FuzzedDataProvider& in)
{
    // Starts from a complete curve and replaces at most one of its points, so the input needn't
    // spell out a whole curve.
    auto gains = player::quadraticGainCurve();
    if (in.ConsumeBool())
        gains[in.ConsumeIntegralInRange<std::size_t>(0, 100)] = in.ConsumeFloatingPointInRange(-1.0, 17.0);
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
// Up to five seconds of singing along, 100 ms at a time, as the audio thread and the measuring
// player would produce it: a live frame, a reference level and a worker turn. The levels follow
// a phrase pattern, so that a few input bytes reach the end of a measurement.
void singAlong(fuzz::FuzzedLink& link, FuzzedDataProvider& in, double& seq)
{
    const auto& session = link.handler.session();
    // Taken from the handler's own session rather than drawn at random, so that the messages
    // belong to the measurement under way, if there is one.
    const player::PlayerIdentity who { fuzz::kInstanceId, session.clientId, session.songId, session.revision, session.sessionId };
    const double offsetDb = in.ConsumeFloatingPointInRange(-12.0, 12.0);
    const double phraseDb = in.ConsumeFloatingPointInRange(-60.0, -15.0);
    const int restEvery = in.ConsumeIntegralInRange(2, 12);
    for (int window = in.ConsumeIntegralInRange(1, 50); window > 0; --window)
    {
        // With restEvery at 2 every other window is a rest, with 12 one in twelve.
        const bool voiced = window % restEvery != 0;
        // The offset is added to the live frame alone. With phraseDb -30 and offsetDb 5, window 1
        // has a reference level of about -28.1 dB and a live level of about -23.1 dB.
        const double levelDb = voiced ? phraseDb + 3.0 * std::sin(window * 0.7) : -90.0;
        // The clock moves first, so the frame, the message and the worker's turn share one time.
        link.clock.advance(100.0);
        link.shared.frames.push({ link.clock.nowMs(), levelDb + offsetDb, 0.5, voiced });
        link.handler.handleLinkMessage(player::referenceMessage(who, { ++seq, levelDb, 0.0, voiced, true }), session.clientPort,
                                       link.clock.nowMs());
        // Called for each message, since it allows one reply at most and clears the list. No
        // earlier status is passed, so an error reply is checked for its form only.
        fuzz::checkReplies(link);
        link.worker.advance(link.clock.nowMs());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    fuzz::FuzzedLink link;
    fuzz::MeasurementCounters counters;
    // Starts above the 0 to 50 of level() and is carried from one singAlong() to the next, so its
    // numbers keep rising.
    double seq = 100.0;
    while (in.remaining_bytes() > 0)
    {
        // Each round uses up input here, so the loop ends. If the bytes run out within a step, the
        // provider returns fallback values such as the lower bound of an integer range.
        const int op = in.ConsumeIntegralInRange(0, 9);
        if (op <= 4)
        {
            // Built after the previous step and with the clock at rest until the message is
            // handled, so a difference after a refusal comes from the message.
            const auto before = link.handler.buildStatusDocument();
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
        else if (op == 8)
            link.gateDb = in.ConsumeFloatingPointInRange(-70.0f, -20.0f);
        else
            singAlong(link, in, seq);
        // Also covers the steps that send no message. After a message it returns at once, as that
        // document has been checked already.
        link.checkPublished();
        counters.check(link.handler.session());
    }
    return 0;
}
