#pragma once

#include "Game/Play/Procedural/BezierSpline.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// Moves its object along a spline over `duration` seconds: once, round and round, or back and
// forth, optionally facing along the path.
struct SplineWalker : RadirEngine::MonoBehaviour
{
    enum Mode : int32_t
    {
        kOnce = 0,
        kLoop = 1,
        kBackAndForth = 2,
    };

    BezierSpline* spline;
    float duration;
    bool lookForward;
    int32_t mode;
    float progress;
    bool goingForward;

    void Construct() { goingForward = true; }
    void Update();
};
RADIR_MANAGED_TYPE(SplineWalker);
} // namespace Game
