#pragma once

#include "Runtime/Player/Modules/IAnimationStateNetworkProvider.h"

#include <cstdint>

// {enabled byte, 3 reserved bytes never written, weight, time}.
struct AnimationStateRecord
{
    static constexpr int kSize = 12;
    static constexpr int kWeightOffset = 4;
    static constexpr int kTimeOffset = 8;
};

// The module's provider. Records may come from remote peers.
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Animation& animation) override;
    void WriteStates(Animation& animation, uint8_t* records, int32_t count) override;
    // At most the state count is read; a record with a non-finite weight or time is skipped.
    void ReadStates(Animation& animation, const uint8_t* records, int32_t count) override;
};

void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
