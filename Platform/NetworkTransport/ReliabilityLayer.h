#pragma once

#include <array>
#include <cstddef>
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
// dropped.
//
// What a peer can make the receiver hold is bounded: reliable numbers and order indexes too far
// ahead of the first missing one are refused unacknowledged (the sender resends them once the gap
// is filled), and the out-of-order payloads of all channels share one budget; a frame that would
// exceed it is an overflow, for which the peer drops the connection. Main thread only, like the
// peer that owns it.
class ReliabilityLayer
{
public:
    static constexpr uint8_t kDataFrame = 0xC5;
    static constexpr uint8_t kAckFrame = 0xC6;
    static constexpr size_t kDataHeaderSize = 11;
    static constexpr uint64_t kResendIntervalMs = 100;
    static constexpr uint32_t kMaxSendAttempts = 30;
    // Reliable numbers accepted ahead of the lowest one still missing.
    static constexpr uint32_t kReliableWindow = 1024;
    // Order indexes accepted ahead of their channel's next one.
    static constexpr uint32_t kOrderWindow = 128;
    // Held out-of-order payload bytes of all channels together; each held frame also counts
    // kHeldFrameCost for its bookkeeping.
    static constexpr size_t kMaxHeldBytes = size_t(1) << 20;
    static constexpr size_t kHeldFrameCost = 64;

    enum ReceiveResult
    {
        kAccepted,
        // Malformed, a duplicate or outside a window: nothing changed.
        kIgnored,
        // The held payloads would exceed their budget: the connection must go.
        kOverflow,
    };

    // The frame to put on the wire for one message; reliable frames are kept for resending.
    std::vector<uint8_t> BuildDataFrame(
        TransportReliability reliability, uint8_t channel, const uint8_t* payload, size_t length, uint64_t nowMs);
    // Takes a received data frame; appends the payloads it releases, in delivery order, and sets
    // ackNumber when the frame must be acknowledged.
    ReceiveResult ReceiveDataFrame(const uint8_t* frame, size_t length, std::vector<std::vector<uint8_t>>& delivered,
        bool& acknowledge, uint32_t& ackNumber);
    void ReceiveAck(uint32_t number) { m_Unacked.erase(number); }
    // Frames due for a resend. False when one ran out of attempts: the connection is lost.
    bool CollectResends(uint64_t nowMs, std::vector<const std::vector<uint8_t>*>& out);
    size_t GetUnackedCount() const { return m_Unacked.size(); }
    size_t GetHeldBytes() const { return m_HeldBytes; }

    static std::vector<uint8_t> BuildAckFrame(uint32_t number);

private:
    struct Pending
    {
        std::vector<uint8_t> frame;
        uint64_t lastSentMs = 0;
        uint32_t attempts = 1;
    };

    bool IsDuplicate(uint32_t number) const;
    void RecordReliableNumber(uint32_t number);
    ReceiveResult ReceiveOrdered(uint8_t channel, uint32_t order, std::vector<uint8_t> payload,
        std::vector<std::vector<uint8_t>>& delivered);

    uint32_t m_NextReliableNumber = 0;
    std::map<uint32_t, Pending> m_Unacked;
    // Every reliable number below this arrived; those above it that arrived are in the set.
    uint32_t m_ReceivedBelow = 0;
    std::set<uint32_t> m_ReceivedAbove;

    std::array<uint32_t, kOrderingChannelCount> m_NextOrderOut {};
    std::array<uint32_t, kOrderingChannelCount> m_NextOrderIn {};
    std::array<std::map<uint32_t, std::vector<uint8_t>>, kOrderingChannelCount> m_HeldOrdered;
    size_t m_HeldBytes = 0;
    std::array<uint32_t, kOrderingChannelCount> m_NextSequenceOut {};
    std::array<uint32_t, kOrderingChannelCount> m_NextSequenceIn {};
};
} // namespace transport
