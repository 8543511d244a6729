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
    fuzz::FuzzedLink link;
    const player::PlayerIdentity measuring { fuzz::kInstanceId, "player", "song", "1", "s1" };
    link.handler.handleLinkMessage(player::startMessage(measuring, player::quadraticGainCurve(), 50.0, 20.0), kClientPorts[0], link.clock.nowMs());
    link.replies.replies.clear();

    const int bytes = static_cast<int>(size);
    const auto* payload = reinterpret_cast<const char*>(data);
    for (const int port : kClientPorts)
    {
        const auto before = link.statusText();
        if (link::isAcceptableDatagram(bytes, "127.0.0.1"))
            link.handler.handleLinkMessage(link::parseDatagram(payload, bytes), port, link.clock.nowMs());
        fuzz::checkAfterMessage(link, before);
        link.clock.advance(10.0);
        link.worker.advance(link.clock.nowMs());
    }
    return 0;
}
