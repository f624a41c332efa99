#pragma once

#include "Platform/NetworkTransport/TransportPeer.h"

namespace transport
{
// The client side of NAT punch-through, as a plug-in of the peer that talks to the facilitator.
// OpenNAT asks the facilitator (63, then the target's GUID) to open the routers between this peer
// and the target. The facilitator answers with the notices 69 (target not connected, its GUID),
// 71 (target lost, its GUID) or 73 (failed, one bit: this peer initiated it), which pass as they
// are, or with 64 (opened: the target's address as the complement of its IPv4 address and its
// port, then a byte set when this peer initiated it), which the plug-in turns into 74 from the
// target's address with that byte at 1. A 64 from anyone but the facilitator asked is dropped:
// it would steer this peer's next connection.
class NatPunchthroughClient : public TransportPlugin
{
public:
    bool OpenNAT(TransportPeer& peer, const NetworkGUID& target, const NetworkAddress& facilitator);
    bool OnReceive(TransportPeer& peer, TransportPacket& packet) override;

    // The facilitator's answer that OnReceive rewrites, for facilitators (and their doubles).
    static void WriteSucceededAt(BitStream& stream, const NetworkAddress& target, bool initiatedHere);

private:
    NetworkAddress m_Facilitator;
};
} // namespace transport
