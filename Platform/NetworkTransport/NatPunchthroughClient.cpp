/*
 * Asks a facilitator for a punch-through and rewrites its success answer into a packet that
 * appears to come from the target. OpenNAT records the facilitator that OnReceive later compares
 * senders with, so it has to run before an answer can be accepted. Another OpenNAT call replaces
 * that address, and answers from the earlier facilitator are then dropped.
 */
#include "Platform/NetworkTransport/NatPunchthroughClient.h"

namespace transport
{
bool NatPunchthroughClient::OpenNAT(TransportPeer& peer, const NetworkGUID& target, const NetworkAddress& facilitator)
{
    m_Facilitator = facilitator;
    BitStream request;
    request.WriteUInt8(kIdNatOpenRequest);
    request.WriteRawUInt64(target.g);
    return peer.Send(request, kHighPriority, kReliableOrdered, 0, facilitator, false);
}

void NatPunchthroughClient::WriteSucceededAt(BitStream& stream, const NetworkAddress& target, bool initiatedHere)
{
    stream.WriteUInt8(kIdNatPunchthroughSucceededAt);
    stream.WriteRawUInt32(~target.binaryAddress);
    stream.WriteRawUInt16(target.port);
    stream.WriteUInt8(initiatedHere ? 1 : 0);
}

// Returning true drops the packet, false passes it on, rewritten or untouched.
bool NatPunchthroughClient::OnReceive(TransportPeer&, TransportPacket& packet)
{
    if (packet.length() == 0 || packet.data()[0] != kIdNatPunchthroughSucceededAt)
        return false;
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    uint32_t complement = 0;
    uint16_t port = 0;
    uint8_t initiated = 0;
    // All fields are read before the packet is changed, so a truncated answer is dropped whole.
    if (packet.systemAddress != m_Facilitator || !stream.ReadRawUInt32(complement) || !stream.ReadRawUInt16(port)
        || !stream.ReadUInt8(initiated))
        return true;
    packet.systemAddress = NetworkAddress {};
    // Inverting twice restores the address: 0x0100007F is sent as 0xFEFFFF80 and comes back here.
    packet.systemAddress.binaryAddress = ~complement;
    packet.systemAddress.port = port;
    packet.guid = NetworkGUID::Unassigned();
    packet.bytes = {kIdNatPunchthroughSucceeded, initiated};
    return false;
}
} // namespace transport
