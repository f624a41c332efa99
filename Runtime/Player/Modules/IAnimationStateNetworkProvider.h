#pragma once

#include <cstdint>

class Animation;

// How the legacy networking reads and writes the states of a legacy Animation: `count` 12-byte
// records, one per state in state order. The caller sizes the buffer with GetStateCount.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int32_t GetStateCount(Animation& animation) = 0;
    virtual void WriteStates(Animation& animation, uint8_t* records, int32_t count) = 0;
    virtual void ReadStates(Animation& animation, const uint8_t* records, int32_t count) = 0;
};
