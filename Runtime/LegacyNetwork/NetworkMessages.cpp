/*
 * Writes and reads engine messages field by field on a bit stream. Fields carry no tags, so a
 * writer and its reader must keep the same order and widths. Writers of whole messages put the
 * message id first, while the readers start behind it and expect the caller to have consumed it.
 * Readers return false when the stream runs out.
 */
#include "Runtime/LegacyNetwork/NetworkMessages.h"

using transport::BitStream;
using transport::NetworkAddress;

void NetworkMessages::WriteAddress(BitStream& stream, const NetworkAddress& address)
{
    // A stored address of 0x0100007F travels as 0xFEFFFF80. ReadAddress complements it again, so
    // both sides must change together.
    stream.WriteRawUInt32(~address.binaryAddress);
    stream.WriteRawUInt16(address.port);
}

bool NetworkMessages::ReadAddress(BitStream& stream, NetworkAddress& address)
{
    uint32_t complement = 0;
    uint16_t port = 0;
    if (!stream.ReadRawUInt32(complement) || !stream.ReadRawUInt16(port))
        return false;
    // The output is touched only after both reads succeeded, and it starts from a default address
    // so that no old field survives.
    address = NetworkAddress {};
    address.binaryAddress = ~complement;
    address.port = port;
    return true;
}

void NetworkMessages::WriteClientInitReply(BitStream& stream, const ClientInitReply& reply)
{
    stream.WriteUInt8(kClientInitReply);
    stream.WriteRawInt32(1);
    stream.WriteRawInt32(reply.serverPlayer);
    stream.WriteRawInt32(reply.clientPlayer);
    stream.WriteRawUInt32(reply.batchSize);
    stream.WriteRawUInt32(static_cast<uint32_t>(reply.batches.size()));
    for (uint32_t batch : reply.batches)
        stream.WriteRawUInt32(batch);
}

bool NetworkMessages::ReadClientInitReply(BitStream& stream, ClientInitReply& reply)
{
    int32_t version = 0;
    uint32_t count = 0;
    if (!stream.ReadRawInt32(version) || !stream.ReadRawInt32(reply.serverPlayer)
        || !stream.ReadRawInt32(reply.clientPlayer) || !stream.ReadRawUInt32(reply.batchSize)
        || !stream.ReadRawUInt32(count))
        return false;
    // Each batch takes 32 bits. The product is formed in 64 bits because a count of 0x08000000
    // times 32 would wrap to 0 in 32 bits and pass. Once this holds, the reads in the loop below
    // cannot run out of data.
    if (static_cast<uint64_t>(count) * 32 > stream.GetNumberOfUnreadBits())
        return false;
    reply.batches.resize(count);
    for (uint32_t& batch : reply.batches)
        stream.ReadRawUInt32(batch);
    return true;
}

void NetworkMessages::WriteRemoveRPCs(BitStream& stream, const RemoveRPCs& message)
{
    stream.WriteUInt8(kRemoveRPCs);
    stream.WriteRawInt32(message.player);
    message.viewID.Write(stream);
    stream.WriteRawUInt32(message.groupMask);
}

bool NetworkMessages::ReadRemoveRPCs(BitStream& stream, RemoveRPCs& message)
{
    // Reading stops at the first failure, so after false the message may be partly filled and
    // should be discarded.
    return stream.ReadRawInt32(message.player) && message.viewID.Read(stream)
        && stream.ReadRawUInt32(message.groupMask);
}

void NetworkMessages::WriteClientInitRequest(BitStream& stream)
{
    stream.WriteUInt8(kClientInitRequest);
    stream.WriteRawInt32(kProtocolVersion);
}

void NetworkMessages::WriteProxyClientInit(
    BitStream& stream, const NetworkAddress& server, const std::string& password, bool useNat)
{
    stream.WriteUInt8(kProxyClientInit);
    stream.WriteRawInt32(1);
    WriteAddress(stream, server);
    // The flag is a single bit, so everything after it is no longer byte-aligned. An empty
    // password sends just this bit, with no length.
    stream.WriteBit(!password.empty());
    if (!password.empty())
    {
        stream.WriteRawUInt64(password.size());
        stream.WriteBytes(password.data(), password.size());
    }
    stream.WriteBit(useNat);
    stream.WriteRawInt32(1);
}

// Writes just the header; the caller appends the complete inner message behind it, as
// NetworkView::SendToPlayers does.
void NetworkMessages::WriteRelayPrefix(BitStream& stream, const NetworkAddress& client)
{
    stream.WriteUInt8(kProxyRelayToClient);
    WriteAddress(stream, client);
}

void NetworkMessages::WriteProxyServerInit(BitStream& stream)
{
    stream.WriteUInt8(kProxyServerInit);
    stream.WriteRawInt32(1);
}

bool NetworkMessages::ReadProxyReply(BitStream& stream, ProxyReply& reply)
{
    return stream.ReadRawUInt32(reply.proxyVersion) && stream.ReadRawUInt16(reply.relayPort);
}

void NetworkMessages::WriteConnectionTestRequest(BitStream& stream, int32_t ownPort)
{
    stream.WriteUInt8(kConnectionTestRequest);
    stream.WriteRawInt32(ownPort);
}
