#include "Platform/NetworkTransport/ReliabilityLayer.h"

#include <gtest/gtest.h>

using namespace transport;

namespace
{
std::vector<uint8_t> Frame(
    ReliabilityLayer& sender, TransportReliability reliability, uint8_t value, uint8_t channel = 0)
{
    return sender.BuildDataFrame(reliability, channel, &value, 1, 0);
}

std::vector<uint8_t> Receive(ReliabilityLayer& receiver, const std::vector<uint8_t>& frame)
{
    std::vector<std::vector<uint8_t>> delivered;
    bool acknowledge = false;
    uint32_t number = 0;
    receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number);
    std::vector<uint8_t> values;
    for (const auto& payload : delivered)
        values.push_back(payload[0]);
    return values;
}
} // namespace

TEST(ReliabilityLayer, OrderedFramesWaitForTheirGapAndDuplicatesAreDropped)
{
    ReliabilityLayer sender;
    ReliabilityLayer receiver;
    const auto first = Frame(sender, kReliableOrdered, 1);
    const auto second = Frame(sender, kReliableOrdered, 2);
    const auto third = Frame(sender, kReliableOrdered, 3);
    EXPECT_TRUE(Receive(receiver, third).empty());
    EXPECT_TRUE(Receive(receiver, second).empty());
    EXPECT_EQ(Receive(receiver, first), (std::vector<uint8_t> {1, 2, 3}));
    EXPECT_TRUE(Receive(receiver, second).empty());

    // Plain reliable frames are delivered on arrival, once.
    const auto a = Frame(sender, kReliable, 4);
    const auto b = Frame(sender, kReliable, 5);
    EXPECT_EQ(Receive(receiver, b), (std::vector<uint8_t> {5}));
    EXPECT_EQ(Receive(receiver, a), (std::vector<uint8_t> {4}));
    EXPECT_TRUE(Receive(receiver, a).empty());

    // Sequenced frames older than the newest seen are dropped; channels keep their own counts.
    const auto s1 = Frame(sender, kUnreliableSequenced, 6);
    const auto s2 = Frame(sender, kUnreliableSequenced, 7);
    const auto other = Frame(sender, kUnreliableSequenced, 8, 1);
    EXPECT_EQ(Receive(receiver, s2), (std::vector<uint8_t> {7}));
    EXPECT_TRUE(Receive(receiver, s1).empty());
    EXPECT_EQ(Receive(receiver, other), (std::vector<uint8_t> {8}));
}

TEST(ReliabilityLayer, ReliableFramesAreResentUntilAcknowledgedOrOutOfAttempts)
{
    ReliabilityLayer sender;
    sender.BuildDataFrame(kReliable, 0, reinterpret_cast<const uint8_t*>("x"), 1, 1000);
    std::vector<const std::vector<uint8_t>*> resends;
    EXPECT_TRUE(sender.CollectResends(1000 + ReliabilityLayer::kResendIntervalMs - 1, resends));
    EXPECT_TRUE(resends.empty());
    EXPECT_TRUE(sender.CollectResends(1000 + ReliabilityLayer::kResendIntervalMs, resends));
    EXPECT_EQ(resends.size(), 1u);

    uint64_t now = 1000 + ReliabilityLayer::kResendIntervalMs;
    bool alive = true;
    for (uint32_t i = 0; i < ReliabilityLayer::kMaxSendAttempts && alive; ++i)
    {
        now += ReliabilityLayer::kResendIntervalMs;
        resends.clear();
        alive = sender.CollectResends(now, resends);
    }
    EXPECT_FALSE(alive);

    ReliabilityLayer acknowledged;
    acknowledged.BuildDataFrame(kReliableOrdered, 0, reinterpret_cast<const uint8_t*>("x"), 1, 0);
    acknowledged.ReceiveAck(0);
    EXPECT_EQ(acknowledged.GetUnackedCount(), 0u);
}

TEST(ReliabilityLayer, MalformedFramesAreRefused)
{
    ReliabilityLayer receiver;
    std::vector<std::vector<uint8_t>> delivered;
    bool acknowledge = true;
    uint32_t number = 0;
    std::vector<uint8_t> frame = {ReliabilityLayer::kDataFrame, 2, 0, 0, 0, 0};
    EXPECT_FALSE(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number));
    frame = std::vector<uint8_t>(12, 0);
    frame[0] = ReliabilityLayer::kDataFrame;
    frame[1] = 9;
    EXPECT_FALSE(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number));
    frame[1] = 3;
    frame[2] = 40;
    EXPECT_FALSE(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number));
    EXPECT_TRUE(delivered.empty());
}
