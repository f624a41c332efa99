#include "Runtime/LegacyNetwork/NetworkViewID.h"
#include "Runtime/LegacyNetwork/ViewIDAllocator.h"

#include "Runtime/LegacyNetwork/Tests/StreamBytes.h"

#include <gtest/gtest.h>

using transport::BitStream;

namespace
{
struct BitFormCase
{
    NetworkViewID id;
    uint32_t bits;
    std::vector<uint8_t> bytes;
};
} // namespace

TEST(NetworkViewID, TakesTheFirstBitFormThatFitsAndReadsItBack)
{
    const BitFormCase cases[] = {
        // 00 0011 0000000101
        {{3, 5, NetworkViewID::kSceneID}, 16, {0x0C, 0x05}},
        {{0, 1024, NetworkViewID::kSceneID}, 32, {0x80, 0x00, 0x04, 0x00}},
        {{16, 5, NetworkViewID::kSceneID}, 32, {0x80, 0x04, 0x00, 0x05}},
        // 01 11111111111111
        {{0, 16383, NetworkViewID::kAllocatedID}, 16, {0x7F, 0xFF}},
        // 101 then 16384 in 29 bits
        {{0, 16384, NetworkViewID::kAllocatedID}, 32, {0xA0, 0x00, 0x40, 0x00}},
    };
    for (const BitFormCase& c : cases)
    {
        BitStream stream;
        ASSERT_TRUE(c.id.Write(stream)) << c.id.ToString();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        EXPECT_EQ(StreamBytes(stream), c.bytes) << c.id.ToString();
        NetworkViewID read {9, 9, 9};
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(read, c.id);
    }
    BitStream nothing;
    EXPECT_FALSE((NetworkViewID {0, 1u << 29, NetworkViewID::kAllocatedID}.Write(nothing)));
    EXPECT_FALSE((NetworkViewID {32768, 1, NetworkViewID::kSceneID}.Write(nothing)));
    EXPECT_EQ(nothing.GetNumberOfBitsUsed(), 0u);
}

TEST(NetworkViewID, ShortOrReservedStreamsReadAsTheZeroId)
{
    BitStream fifteen;
    fifteen.WriteValueBits(0x1FFF, 15);
    NetworkViewID id {1, 2, 3};
    EXPECT_FALSE(id.Read(fifteen));
    EXPECT_EQ(id, NetworkViewID::Unassigned());

    // A long form with fewer than 30 bits after its two leading bits.
    BitStream shortLong;
    shortLong.WriteValueBits(2, 2);
    shortLong.WriteValueBits(0, 20);
    EXPECT_FALSE(id.Read(shortLong));

    // The reserved form consumes three bits and gives the zero id of its type.
    BitStream reserved;
    reserved.WriteValueBits(7, 3);
    reserved.WriteValueBits(0, 61);
    ASSERT_TRUE(id.Read(reserved));
    EXPECT_EQ(id, (NetworkViewID {0, 0, NetworkViewID::kAllocatedID}));
    EXPECT_EQ(reserved.GetReadOffset(), 3u);
}

TEST(NetworkViewID, TextNamesTheKindAndNeverAnAllocatedPrefix)
{
    EXPECT_EQ((NetworkViewID {2, 7, NetworkViewID::kSceneID}.ToString()), "SceneID: 7 Level Prefix: 2");
    EXPECT_EQ((NetworkViewID {4, 7, NetworkViewID::kAllocatedID}.ToString()), "AllocatedID: 7");
    EXPECT_EQ(NetworkViewID::FromSceneID(3), (NetworkViewID {0, 3, NetworkViewID::kSceneID}));
    EXPECT_NE((NetworkViewID {0, 0, 0}), (NetworkViewID {0, 0, 1}));
}

TEST(ViewIDAllocator, ClientsOwnTheirBatchesAndTheServerKnowsEveryOwner)
{
    ViewIDAllocator client;
    client.Reset(50, 100, 0, 1);
    client.AddReceivedBatch(2);
    ASSERT_EQ(client.GetAvailableRanges().size(), 1u);
    EXPECT_EQ(client.GetAvailableRanges()[0].first, 100u);
    EXPECT_EQ(client.GetAvailableRanges()[0].count, 50u);
    EXPECT_EQ(client.OwnerOfViewID(NetworkViewID::FromAllocatedID(99)), 0);
    EXPECT_EQ(client.OwnerOfViewID(NetworkViewID::FromAllocatedID(100)), 1);
    EXPECT_EQ(client.OwnerOfViewID(NetworkViewID::FromAllocatedID(149)), 1);
    EXPECT_EQ(client.OwnerOfViewID(NetworkViewID::FromAllocatedID(150)), 0);
    EXPECT_EQ(client.OwnerOfViewID(NetworkViewID::FromSceneID(120)), 0);

    ViewIDAllocator server;
    for (int32_t player : {0, 1, 1, 2})
        server.AssignBatch(player);
    EXPECT_EQ(server.AssignBatch(5), 4u);
    EXPECT_EQ(server.OwnerOfViewID(NetworkViewID::FromAllocatedID(3 * 50 + 1)), 2);
    EXPECT_EQ(server.OwnerOfViewID(NetworkViewID::FromAllocatedID(9 * 50)), -1);

    // A batch size of zero from a hostile reply owns nothing instead of dividing by zero.
    ViewIDAllocator broken;
    broken.Reset(0, 100, 0, 1);
    EXPECT_EQ(broken.OwnerOfViewID(NetworkViewID::FromAllocatedID(7)), -1);
}
