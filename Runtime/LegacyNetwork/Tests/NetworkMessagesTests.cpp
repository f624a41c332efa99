/*
 * Pins the wire format of the network messages by writing them, comparing sizes or raw bytes, and
 * reading them back. Message writers put an id byte first while the readers start after it, so a
 * test skips one byte before reading; a bare address has no id. Malformed input is built field by
 * field to check that the reader refuses it.
 */
#include "Runtime/LegacyNetwork/NetworkMessages.h"

#include "Runtime/LegacyNetwork/Tests/StreamBytes.h"

#include <gtest/gtest.h>

using transport::BitStream;
using transport::NetworkAddress;

TEST(NetworkMessages, ProxyInitRequestCarriesThePasswordLengthInSixtyFourBits)
{
    const NetworkAddress server = NetworkAddress::FromHostOrder(0x0A000001, 25000);
    for (const std::string& password : {std::string(), std::string("pw"), std::string("secret")})
    {
        BitStream stream;
        NetworkMessages::WriteProxyClientInit(stream, server, password, false);
        // An empty password costs one bit. Otherwise that bit is followed by a 64-bit length and
        // the characters: "pw" takes 1 + 64 + 16 = 81 bits, making 202 in all against 122 without
        // a password.
        const uint32_t passwordBits = password.empty() ? 1 : 1 + 64 + 8 * static_cast<uint32_t>(password.size());
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 8u + 32 + 48 + passwordBits + 1 + 32) << password;
    }
}

TEST(NetworkMessages, ClientInitReplyIsLittleEndianAndRefusesCountsBeyondItsBits)
{
    NetworkMessages::ClientInitReply reply;
    reply.serverPlayer = 0;
    reply.clientPlayer = 1;
    reply.batchSize = 50;
    reply.batches = {0, 1};
    BitStream stream;
    NetworkMessages::WriteClientInitReply(stream, reply);
    // The id, then seven 32-bit values with the low byte first: a leading 1, server player 0,
    // client player 1, batch size 50, count 2 and the batches 0 and 1; 29 bytes in all.
    EXPECT_EQ(StreamBytes(stream),
        (std::vector<uint8_t> {
            129, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    stream.IgnoreBytes(1);
    NetworkMessages::ClientInitReply read;
    ASSERT_TRUE(NetworkMessages::ReadClientInitReply(stream, read));
    EXPECT_EQ(read.clientPlayer, 1);
    EXPECT_EQ(read.batches, reply.batches);

    // A count that the message does not hold is refused before anything is sized by it. The counts
    // grow and each refusal is fatal, so a missing bound fails at the first with nothing allocated
    // instead of asking for gigabytes at the next.
    for (uint32_t count : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        // Written without an id byte, so nothing is skipped before reading. Two batches follow the
        // count, so even the smallest count, 3, asks for 12 bytes where 8 remain.
        BitStream hostile;
        hostile.WriteRawInt32(1);
        hostile.WriteRawInt32(0);
        hostile.WriteRawInt32(1);
        hostile.WriteRawUInt32(50);
        hostile.WriteRawUInt32(count);
        hostile.WriteRawUInt32(0);
        hostile.WriteRawUInt32(1);
        NetworkMessages::ClientInitReply refused;
        ASSERT_FALSE(NetworkMessages::ReadClientInitReply(hostile, refused)) << count;
        // Capacity, unlike size, also reveals a reserve made before the refusal.
        ASSERT_EQ(refused.batches.capacity(), 0u) << count;
    }
}

TEST(NetworkMessages, AddressesTravelAsTheirComplement)
{
    BitStream zero;
    NetworkMessages::WriteAddress(zero, NetworkAddress::FromHostOrder(0, 0x1234));
    // Only the address is complemented; port 0x1234 travels as it is, low byte first.
    EXPECT_EQ(StreamBytes(zero), (std::vector<uint8_t> {0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));

    BitStream relay;
    NetworkMessages::WriteRelayPrefix(relay, NetworkAddress::FromHostOrder(0x0A000001, 80));
    EXPECT_EQ(StreamBytes(relay), (std::vector<uint8_t> {134, 0xF5, 0xFF, 0xFF, 0xFE, 80, 0}));
    relay.IgnoreBytes(1);
    NetworkAddress read;
    ASSERT_TRUE(NetworkMessages::ReadAddress(relay, read));
    EXPECT_EQ(read.ToString(), "10.0.0.1:80");

    NetworkMessages::RemoveRPCs remove;
    // A negative player and a mask with all bits set show that neither the sign nor the top bit is
    // lost on the way.
    remove.player = -1;
    remove.groupMask = 0xFFFFFFFFu;
    BitStream removeStream;
    NetworkMessages::WriteRemoveRPCs(removeStream, remove);
    removeStream.IgnoreBytes(1);
    NetworkMessages::RemoveRPCs removeRead;
    ASSERT_TRUE(NetworkMessages::ReadRemoveRPCs(removeStream, removeRead));
    EXPECT_EQ(removeRead.player, -1);
    EXPECT_EQ(removeRead.groupMask, 0xFFFFFFFFu);
}
