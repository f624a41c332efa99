#pragma once

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Moves its transform to a target along a curve over a fixed time. A new target restarts the move
// from where the transform is; the target it already has changes nothing.
struct PositionTween : RadirEngine::MonoBehaviour
{
    bool useUnscaledTime;
    bool useLocalPosition;
    float duration;
    RadirEngine::AnimationCurve* curve;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 targetPosition;

    void Construct();
    void Awake();
    void MoveTo(RadirEngine::Vector3 target);
    RadirEngine::Vector3 get_TargetPosition() const { return targetPosition; }

    // The moving sequence, restarted by its name.
    managed::IEnumerator* MoveRoutine();

    RadirEngine::Vector3 CurrentPosition();
    void PlaceAt(RadirEngine::Vector3 position);
    float FrameTime() const;
};
RADIR_MANAGED_TYPE(PositionTween);

inline constexpr const char* kPositionTweenRoutineName = "MoveRoutine";

// One move of a position tween: from where the transform was when it began to the tween's target.
struct PositionTweenMove : managed::Object
{
    PositionTween* owner;
    RadirEngine::Vector3 start;
    float elapsed;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(PositionTweenMove);
} // namespace Game
