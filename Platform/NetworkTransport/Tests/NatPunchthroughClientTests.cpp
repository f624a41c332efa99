#include "Platform/NetworkTransport/NatPunchthroughClient.h"

#include <gtest/gtest.h>

using namespace transport;

// The facilitator's answer names the next address this peer connects to: only the facilitator
// asked may give it.
TEST(NatPunchthroughClient, OnlyTheFacilitatorAskedNamesTheTarget)
{
    TransportPeer peer;
    NatPunchthroughClient client;
    const NetworkAddress facilitator = NetworkAddress::FromHostOrder(0x7F000001, 50005);
    const NetworkAddress other = NetworkAddress::FromHostOrder(0x7F000001, 50006);
    const NetworkAddress target = NetworkAddress::FromHostOrder(0x0A000007, 7777);
    client.OpenNAT(peer, NetworkGUID {42, 0}, facilitator);

    BitStream answer;
    NatPunchthroughClient::WriteSucceededAt(answer, target, true);
    TransportPacket packet;
    packet.bytes.assign(answer.GetData(), answer.GetData() + answer.GetNumberOfBytesUsed());

    TransportPacket fromOther = packet;
    fromOther.systemAddress = other;
    EXPECT_TRUE(client.OnReceive(peer, fromOther));

    TransportPacket truncated = packet;
    truncated.systemAddress = facilitator;
    truncated.bytes.resize(5);
    EXPECT_TRUE(client.OnReceive(peer, truncated));

    packet.systemAddress = facilitator;
    EXPECT_FALSE(client.OnReceive(peer, packet));
    EXPECT_EQ(packet.systemAddress, target);
    EXPECT_EQ(packet.bytes, (std::vector<uint8_t> {kIdNatPunchthroughSucceeded, 1}));

    TransportPacket unrelated;
    unrelated.systemAddress = other;
    unrelated.bytes = {kIdNatTargetNotConnected, 1, 2};
    EXPECT_FALSE(client.OnReceive(peer, unrelated));
    EXPECT_EQ(unrelated.bytes.size(), 3u);
}
