#pragma once

#include <cstdint>

// Which shader channel feeds which vertex input slot of a program. Slots: 0 position,
// 1 colour, 2 normal, 3 unspecified texture coordinate, 4-11 texture coordinates 0-7,
// 12-27 generic attributes 0-15.
struct VertexChannelBinding
{
    static constexpr int kSlotCount = 28;

    uint32_t targetMask = 0;
    uint32_t channelMask = 0;
    int8_t channelPerSlot[kSlotCount];

    VertexChannelBinding() { Clear(); }
    void Clear()
    {
        targetMask = 0;
        channelMask = 0;
        for (int8_t& channel : channelPerSlot)
            channel = -1;
    }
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
