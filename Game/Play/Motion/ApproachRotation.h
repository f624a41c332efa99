#pragma once

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Turns an object from its orientation at awake to another as the runner approaches a pivot a little
// before it, shaped by a curve; with `finishOnPass` it snaps to the end once the runner passes.
struct ApproachRotation : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 fromAngles;
    RadirEngine::Vector3 toAngles;
    float range;
    float lead;
    bool finishOnPass;
    RadirEngine::AnimationCurve* curve;
    RadirEngine::Transform* runnerTransform;
    float pivotX;
    RadirEngine::Transform* cachedTransform;

    void Construct();
    void Awake();
    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(ApproachRotation);
} // namespace Game
