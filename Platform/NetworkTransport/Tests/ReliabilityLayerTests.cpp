#include "Platform/NetworkTransport/ReliabilityLayer.h"

#include <gtest/gtest.h>

#include <cstring>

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

// A reliable ordered frame as a peer of any intent can write it.
std::vector<uint8_t> OrderedFrame(uint8_t channel, uint32_t number, uint32_t order, size_t payloadSize)
{
    std::vector<uint8_t> frame(ReliabilityLayer::kDataHeaderSize + payloadSize, 7);
    frame[0] = ReliabilityLayer::kDataFrame;
    frame[1] = kReliableOrdered;
    frame[2] = channel;
    std::memcpy(&frame[3], &number, 4);
    std::memcpy(&frame[7], &order, 4);
    return frame;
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
    EXPECT_EQ(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number),
        ReliabilityLayer::kIgnored);
    frame = std::vector<uint8_t>(12, 0);
    frame[0] = ReliabilityLayer::kDataFrame;
    frame[1] = 9;
    EXPECT_EQ(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number),
        ReliabilityLayer::kIgnored);
    frame[1] = 3;
    frame[2] = 40;
    EXPECT_EQ(receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, number),
        ReliabilityLayer::kIgnored);
    EXPECT_TRUE(delivered.empty());
}

TEST(ReliabilityLayer, HeldFramesOfAllChannelsShareOneBudgetAndOverflowingItIsReported)
{
    // Every channel's first frame missing, the next ones as large as a message may be.
    ReliabilityLayer receiver;
    std::vector<std::vector<uint8_t>> delivered;
    bool acknowledge = false;
    uint32_t ackNumber = 0;
    uint32_t number = 0;
    bool overflowed = false;
    for (uint8_t channel = 0; channel < kOrderingChannelCount && !overflowed; ++channel)
    {
        for (uint32_t order = 1; order < ReliabilityLayer::kOrderWindow && !overflowed; ++order)
        {
            const auto frame = OrderedFrame(channel, number++, order, 60000);
            const auto result = receiver.ReceiveDataFrame(frame.data(), frame.size(), delivered, acknowledge, ackNumber);
            overflowed = result == ReliabilityLayer::kOverflow;
            EXPECT_EQ(acknowledge, !overflowed);
            ASSERT_LE(receiver.GetHeldBytes(), ReliabilityLayer::kMaxHeldBytes);
        }
    }
    EXPECT_TRUE(overflowed);
    EXPECT_LT(number, 20u);
    EXPECT_TRUE(delivered.empty());
}

TEST(ReliabilityLayer, FramesBeyondTheWindowsAreRefusedUnacknowledgedAndTakenWhenResent)
{
    ReliabilityLayer sender;
    ReliabilityLayer receiver;
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t i = 0; i <= ReliabilityLayer::kOrderWindow; ++i)
        frames.push_back(Frame(sender, kReliableOrdered, static_cast<uint8_t>(i)));
    std::vector<std::vector<uint8_t>> delivered;
    bool acknowledge = true;
    uint32_t ackNumber = 0;
    EXPECT_EQ(receiver.ReceiveDataFrame(frames.back().data(), frames.back().size(), delivered, acknowledge, ackNumber),
        ReliabilityLayer::kIgnored);
    EXPECT_FALSE(acknowledge);
    for (size_t i = 1; i + 1 < frames.size(); ++i)
        EXPECT_TRUE(Receive(receiver, frames[i]).empty());
    EXPECT_GT(receiver.GetHeldBytes(), 0u);
    EXPECT_EQ(Receive(receiver, frames[0]).size(), ReliabilityLayer::kOrderWindow);
    EXPECT_EQ(receiver.GetHeldBytes(), 0u);
    // The refused frame's resend is taken: refusing it did not count it as received.
    EXPECT_EQ(Receive(receiver, frames.back()), (std::vector<uint8_t> {uint8_t(ReliabilityLayer::kOrderWindow)}));

    // Reliable numbers likewise, for unordered frames too.
    ReliabilityLayer numbers;
    std::vector<uint8_t> far;
    for (uint32_t i = 0; i <= ReliabilityLayer::kReliableWindow; ++i)
        far = Frame(sender, kReliable, 9);
    EXPECT_EQ(numbers.ReceiveDataFrame(far.data(), far.size(), delivered, acknowledge, ackNumber),
        ReliabilityLayer::kIgnored);
    EXPECT_FALSE(acknowledge);
}
