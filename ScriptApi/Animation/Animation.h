#pragma once

#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Behaviour.h"

#include <cstdint>

namespace RadirEngine
{
// How a new clip treats those already playing.
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
};
RADIR_MANAGED_TYPE(PlayMode);

struct AnimationStateEnumerator;

// The legacy animation component: plays clips and lists its states. Its natives are the animation
// module's; a program without it gets System.MissingMethodException from each extern.
struct Animation : Behaviour
{
    bool Play() { return PlayDefaultAnimation(PlayMode::StopSameLayer); }
    bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
    bool PlayDefaultAnimation(PlayMode mode);
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
    AnimationStateEnumerator* GetEnumerator();
};
RADIR_MANAGED_TYPE(Animation);

// Walks the states of an animation; the count is read again on every step, so states added or
// removed during the walk move its end.
struct AnimationStateEnumerator : managed::Object
{
    Animation* m_Outer;
    int32_t m_CurrentIndex;

    void Construct(Animation* outer);
    AnimationState* get_Current();
    bool MoveNext();
    void Reset() { m_CurrentIndex = -1; }
};
RADIR_MANAGED_TYPE(AnimationStateEnumerator);
} // namespace RadirEngine
