// Arbitrary datagram bytes through the worker's own path (transport rules, JSON parsing,
// request handling), from the measuring client, a stranger and a second client.

#include "LinkInvariants.h"
#include "link/LinkTransport.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"

namespace
{
constexpr int kClientPorts[] = { 50000, 50001 };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    static const auto start = player::startMessage({ fuzz::kInstanceId, "player", "song", "1", "s1" },
                                                   player::quadraticGainCurve(), 50.0, 20.0);
    fuzz::FuzzedLink link;
    link.handler.handleLinkMessage(start, kClientPorts[0], link.clock.nowMs());
    link.replies.replies.clear();
    link.skipPublished(); // the same for every input

    const int bytes = static_cast<int>(size);
    if (! link::isAcceptableDatagram(bytes, "127.0.0.1"))
        return 0;
    const auto message = link::parseDatagram(reinterpret_cast<const char*>(data), bytes);
    for (const int port : kClientPorts)
    {
        const auto before = link.handler.buildStatusDocument();
        link.handler.handleLinkMessage(message, port, link.clock.nowMs());
        fuzz::checkAfterMessage(link, before);
        link.clock.advance(10.0);
        link.worker.advance(link.clock.nowMs());
    }
    return 0;
}
