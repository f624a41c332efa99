#pragma once

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// When it starts, moves a transform from an offset back to its local origin along a curve; it ends
// exactly at the origin whatever the curve's last value.
struct DropInTween : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* target;
    RadirEngine::Vector3 startOffset;
    float duration;
    RadirEngine::AnimationCurve* curve;

    void Construct();
    void Start();
};
RADIR_MANAGED_TYPE(DropInTween);

struct DropInMove : managed::Object
{
    DropInTween* owner;
    float elapsed;
    bool done;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(DropInMove);
} // namespace Game
