/*
 * Copies the enabled bit, weight and time of an Animation's states to and from fixed 12-byte
 * records, and creates and removes the registered provider that does so. Records are matched to
 * states by index alone, so both sides need the same states in the same order.
 */
#include "Runtime/AnimationClips/Legacy/AnimationStateNetworkProvider.h"

#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cmath>
#include <cstring>

int32_t AnimationStateNetworkProvider::GetStateCount(Animation& animation)
{
    return animation.GetStateCount();
}

void AnimationStateNetworkProvider::WriteStates(Animation& animation, uint8_t* records, int32_t count)
{
    const int32_t states = animation.GetStateCount();
    for (int32_t i = 0; i < count && i < states; ++i)
    {
        const AnimationState& state = *animation.GetStateAtIndex(i);
        // The caller's buffer must hold count records. Record 2 starts at byte 24, with its weight
        // at 28 and its time at 32.
        uint8_t* record = records + size_t(i) * AnimationStateRecord::kSize;
        const float time = float(state.time);
        record[0] = state.IsEnabled() ? 1 : 0;
        // memcpy is used because a byte buffer need not be aligned for float; the bytes keep the
        // machine's own order.
        std::memcpy(record + AnimationStateRecord::kWeightOffset, &state.weight, sizeof(float));
        std::memcpy(record + AnimationStateRecord::kTimeOffset, &time, sizeof(float));
    }
}

void AnimationStateNetworkProvider::ReadStates(Animation& animation, const uint8_t* records, int32_t count)
{
    const int32_t states = animation.GetStateCount();
    for (int32_t i = 0; i < count && i < states; ++i)
    {
        const uint8_t* record = records + size_t(i) * AnimationStateRecord::kSize;
        float weight = 0.0f;
        float time = 0.0f;
        std::memcpy(&weight, record + AnimationStateRecord::kWeightOffset, sizeof(float));
        std::memcpy(&time, record + AnimationStateRecord::kTimeOffset, sizeof(float));
        // Checked before the state is touched, so a skipped record leaves even its enabled bit
        // unchanged.
        if (!std::isfinite(weight) || !std::isfinite(time))
            continue;
        AnimationState& state = *animation.GetStateAtIndex(i);
        state.SetEnabled(record[0] != 0);
        state.weight = weight;
        // Goes through the setter so that wrappedTime follows the state's own wrap mode and the
        // event position is searched anew.
        state.SetTime(time);
    }
}

void CreateAnimationStateNetworkProvider()
{
    // A provider that is already registered stays, so repeated calls do not leak one.
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void DestroyAnimationStateNetworkProvider()
{
    delete GetIAnimationStateNetworkProvider();
    // Clearing the pointer lets a later create call register a new provider and keeps a second
    // destroy from deleting twice.
    SetIAnimationStateNetworkProvider(nullptr);
}
