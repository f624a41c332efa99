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

bool ReliabilityLayer::AcceptReliableNumber(uint32_t number)
{
    if (number < m_ReceivedBelow || m_ReceivedAbove.count(number) != 0)
        return false;
    if (m_ReceivedAbove.size() >= kMaxHeldFrames)
        return false;
    m_ReceivedAbove.insert(number);
    while (!m_ReceivedAbove.empty() && *m_ReceivedAbove.begin() == m_ReceivedBelow)
    {
        m_ReceivedAbove.erase(m_ReceivedAbove.begin());
        ++m_ReceivedBelow;
    }
    return true;
}

bool ReliabilityLayer::ReceiveDataFrame(const uint8_t* frame, size_t length,
    std::vector<std::vector<uint8_t>>& delivered, bool& acknowledge, uint32_t& ackNumber)
{
    acknowledge = false;
    if (length < kDataHeaderSize || frame[0] != kDataFrame || frame[1] > kReliableOrdered
        || frame[2] >= kOrderingChannelCount)
        return false;
    const auto reliability = static_cast<TransportReliability>(frame[1]);
    const uint8_t channel = frame[2];
    const uint32_t number = GetUInt32(frame + 3);
    const uint32_t order = GetUInt32(frame + 7);
    std::vector<uint8_t> payload(frame + kDataHeaderSize, frame + length);

    if (reliability == kUnreliable)
    {
        delivered.push_back(std::move(payload));
        return true;
    }
    if (reliability == kUnreliableSequenced)
    {
        if (number < m_NextSequenceIn[channel])
            return true;
        m_NextSequenceIn[channel] = number + 1;
        delivered.push_back(std::move(payload));
        return true;
    }

    // A duplicate is acknowledged again: the first acknowledgement may have been lost.
    acknowledge = true;
    ackNumber = number;
    if (!AcceptReliableNumber(number))
    {
        // A frame refused for the backlog limit is not acknowledged, so that it is sent again.
        const bool duplicate = number < m_ReceivedBelow || m_ReceivedAbove.count(number) != 0;
        acknowledge = duplicate;
        return duplicate;
    }
    if (reliability == kReliable)
    {
        delivered.push_back(std::move(payload));
        return true;
    }
    auto& held = m_HeldOrdered[channel];
    if (order < m_NextOrderIn[channel])
        return true;
    if (held.size() >= kMaxHeldFrames)
        return false;
    held.emplace(order, std::move(payload));
    for (auto next = held.find(m_NextOrderIn[channel]); next != held.end(); next = held.find(m_NextOrderIn[channel]))
    {
        delivered.push_back(std::move(next->second));
        held.erase(next);
        ++m_NextOrderIn[channel];
    }
    return true;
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
