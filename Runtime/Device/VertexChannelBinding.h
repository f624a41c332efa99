#pragma once

#include <cstdint>

// Which shader channel (0 position, 1 normal, 2 colour, 3-6 texture coordinates 0-3, 7 tangent)
// feeds which vertex input slot of a program. Slots: 0 position, 1 colour, 2 normal,
// 3 unspecified texture coordinate, 4-11 texture coordinates 0-7, 12-27 generic attributes 0-15.
// The program builds it; draws, immediate mode and batching pass it through by value (36 bytes).
struct VertexChannelBinding
{
    static constexpr int kSlotCount = 28;

    uint32_t targetMask = 0; // bit s: slot s is used
    uint32_t channelMask = 0; // bit c: channel c is consumed
    int8_t channelPerSlot[kSlotCount];

    VertexChannelBinding() { Clear(); }

    void Clear()
    {
        targetMask = 0;
        channelMask = 0;
        for (int8_t& channel : channelPerSlot)
            channel = -1;
    }

    // Slot -1 only marks the channel as consumed.
    void Assign(int channel, int slot)
    {
        if (slot != -1)
        {
            channelPerSlot[slot] = int8_t(channel);
            targetMask |= 1u << slot;
        }
        channelMask |= 1u << channel;
    }
};
static_assert(sizeof(VertexChannelBinding) == 36);
