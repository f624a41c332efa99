#include "Platform/NetworkTransport/ReliabilityLayer.h"

#include <cstring>

namespace transport
{
namespace
{
void PutUInt32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, 4);
}

uint32_t GetUInt32(const uint8_t* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
} // namespace

std::vector<uint8_t> ReliabilityLayer::BuildDataFrame(
    TransportReliability reliability, uint8_t channel, const uint8_t* payload, size_t length, uint64_t nowMs)
{
    channel = static_cast<uint8_t>(channel % kOrderingChannelCount);
    uint32_t number = 0;
    uint32_t order = 0;
    if (reliability == kReliable || reliability == kReliableOrdered)
        number = m_NextReliableNumber++;
    if (reliability == kReliableOrdered)
        order = m_NextOrderOut[channel]++;
    if (reliability == kUnreliableSequenced)
        number = m_NextSequenceOut[channel]++;

    std::vector<uint8_t> frame(kDataHeaderSize + length);
    frame[0] = kDataFrame;
    frame[1] = reliability;
    frame[2] = channel;
    PutUInt32(&frame[3], number);
    PutUInt32(&frame[7], order);
    if (length > 0)
        std::memcpy(&frame[kDataHeaderSize], payload, length);
    if (reliability == kReliable || reliability == kReliableOrdered)
        m_Unacked[number] = Pending {frame, nowMs, 1};
    return frame;
}

bool ReliabilityLayer::IsDuplicate(uint32_t number) const
{
    return number < m_ReceivedBelow || m_ReceivedAbove.count(number) != 0;
}

void ReliabilityLayer::RecordReliableNumber(uint32_t number)
{
    m_ReceivedAbove.insert(number);
    while (!m_ReceivedAbove.empty() && *m_ReceivedAbove.begin() == m_ReceivedBelow)
    {
        m_ReceivedAbove.erase(m_ReceivedAbove.begin());
        ++m_ReceivedBelow;
    }
}

ReliabilityLayer::ReceiveResult ReliabilityLayer::ReceiveDataFrame(const uint8_t* frame, size_t length,
    std::vector<std::vector<uint8_t>>& delivered, bool& acknowledge, uint32_t& ackNumber)
{
    acknowledge = false;
    if (length < kDataHeaderSize || frame[0] != kDataFrame || frame[1] > kReliableOrdered
        || frame[2] >= kOrderingChannelCount)
        return kIgnored;
    const auto reliability = static_cast<TransportReliability>(frame[1]);
    const uint8_t channel = frame[2];
    const uint32_t number = GetUInt32(frame + 3);
    const uint32_t order = GetUInt32(frame + 7);
    std::vector<uint8_t> payload(frame + kDataHeaderSize, frame + length);

    if (reliability == kUnreliable)
    {
        delivered.push_back(std::move(payload));
        return kAccepted;
    }
    if (reliability == kUnreliableSequenced)
    {
        if (number < m_NextSequenceIn[channel])
            return kIgnored;
        m_NextSequenceIn[channel] = number + 1;
        delivered.push_back(std::move(payload));
        return kAccepted;
    }

    // A duplicate is acknowledged again: the first acknowledgement may have been lost. A frame
    // refused for a window is not, so that it is sent again.
    if (IsDuplicate(number))
    {
        acknowledge = true;
        ackNumber = number;
        return kIgnored;
    }
    if (number - m_ReceivedBelow >= kReliableWindow)
        return kIgnored;
    if (reliability == kReliableOrdered)
    {
        const ReceiveResult result = ReceiveOrdered(channel, order, std::move(payload), delivered);
        if (result != kAccepted)
            return result;
    }
    else
    {
        delivered.push_back(std::move(payload));
    }
    RecordReliableNumber(number);
    acknowledge = true;
    ackNumber = number;
    return kAccepted;
}

ReliabilityLayer::ReceiveResult ReliabilityLayer::ReceiveOrdered(
    uint8_t channel, uint32_t order, std::vector<uint8_t> payload, std::vector<std::vector<uint8_t>>& delivered)
{
    uint32_t& next = m_NextOrderIn[channel];
    // An index delivered or held already under another number: the number is taken, the payload
    // is not.
    auto& held = m_HeldOrdered[channel];
    if (order < next || held.count(order) != 0)
        return kAccepted;
    if (order - next >= kOrderWindow)
        return kIgnored;
    if (order != next)
    {
        const size_t cost = payload.size() + kHeldFrameCost;
        if (m_HeldBytes + cost > kMaxHeldBytes)
            return kOverflow;
        m_HeldBytes += cost;
        held.emplace(order, std::move(payload));
        return kAccepted;
    }
    delivered.push_back(std::move(payload));
    ++next;
    while (!held.empty() && held.begin()->first == next)
    {
        m_HeldBytes -= held.begin()->second.size() + kHeldFrameCost;
        delivered.push_back(std::move(held.begin()->second));
        held.erase(held.begin());
        ++next;
    }
    return kAccepted;
}

bool ReliabilityLayer::CollectResends(uint64_t nowMs, std::vector<const std::vector<uint8_t>*>& out)
{
    for (auto& [number, pending] : m_Unacked)
    {
        if (nowMs < pending.lastSentMs + kResendIntervalMs)
            continue;
        if (pending.attempts >= kMaxSendAttempts)
            return false;
        ++pending.attempts;
        pending.lastSentMs = nowMs;
        out.push_back(&pending.frame);
    }
    return true;
}

std::vector<uint8_t> ReliabilityLayer::BuildAckFrame(uint32_t number)
{
    std::vector<uint8_t> frame(5);
    frame[0] = kAckFrame;
    PutUInt32(&frame[1], number);
    return frame;
}
} // namespace transport
