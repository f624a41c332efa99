#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace transport
{
enum TransportReliability : uint8_t
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
};

constexpr uint32_t kOrderingChannelCount = 32;

// The per-connection half of the transport that makes datagrams reliable and ordered.
//
// A data frame is: kind, reliability, channel, a 32-bit number, a 32-bit order index (little
// endian), then the payload. Reliable frames (2 and 3) carry the connection's next reliable number
// and are resent until acknowledged; duplicates are dropped by that number. Ordered frames (3)
// also carry their channel's order index and are held until every earlier one was delivered.
// Sequenced frames (1) carry their channel's sequence index; an older one than the newest seen is
// dropped. Main thread only, like the peer that owns it.
class ReliabilityLayer
{
public:
    static constexpr uint8_t kDataFrame = 0xC5;
    static constexpr uint8_t kAckFrame = 0xC6;
    static constexpr size_t kDataHeaderSize = 11;
    static constexpr uint64_t kResendIntervalMs = 100;
    static constexpr uint32_t kMaxSendAttempts = 30;
    // Frames held for a gap in their channel's order before the connection is judged broken.
    static constexpr size_t kMaxHeldFrames = 1024;

    // The frame to put on the wire for one message; reliable frames are kept for resending.
    std::vector<uint8_t> BuildDataFrame(
        TransportReliability reliability, uint8_t channel, const uint8_t* payload, size_t length, uint64_t nowMs);
    // Takes a received data frame; appends the payloads it releases, in delivery order, and sets
    // ackNumber when the frame must be acknowledged. False for a malformed frame or a hostile
    // backlog.
    bool ReceiveDataFrame(const uint8_t* frame, size_t length, std::vector<std::vector<uint8_t>>& delivered,
        bool& acknowledge, uint32_t& ackNumber);
    void ReceiveAck(uint32_t number) { m_Unacked.erase(number); }
    // Frames due for a resend. False when one ran out of attempts: the connection is lost.
    bool CollectResends(uint64_t nowMs, std::vector<const std::vector<uint8_t>*>& out);
    size_t GetUnackedCount() const { return m_Unacked.size(); }

    static std::vector<uint8_t> BuildAckFrame(uint32_t number);

private:
    struct Pending
    {
        std::vector<uint8_t> frame;
        uint64_t lastSentMs = 0;
        uint32_t attempts = 1;
    };

    bool AcceptReliableNumber(uint32_t number);

    uint32_t m_NextReliableNumber = 0;
    std::map<uint32_t, Pending> m_Unacked;
    // Every reliable number below this arrived; those above it that arrived are in the set.
    uint32_t m_ReceivedBelow = 0;
    std::set<uint32_t> m_ReceivedAbove;

    std::array<uint32_t, kOrderingChannelCount> m_NextOrderOut {};
    std::array<uint32_t, kOrderingChannelCount> m_NextOrderIn {};
    std::array<std::map<uint32_t, std::vector<uint8_t>>, kOrderingChannelCount> m_HeldOrdered;
    std::array<uint32_t, kOrderingChannelCount> m_NextSequenceOut {};
    std::array<uint32_t, kOrderingChannelCount> m_NextSequenceIn {};
};
} // namespace transport
