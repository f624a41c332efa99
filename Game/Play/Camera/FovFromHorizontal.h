#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Sets its camera's vertical field of view at start so that the horizontal view angle is
// `horizontalFov` degrees whatever the screen's shape.
struct FovFromHorizontal : RadirEngine::MonoBehaviour
{
    float horizontalFov;

    void Start();

    // The vertical angle, in degrees, of a horizontal one at the width-to-height ratio.
    static float VerticalFov(float horizontalDegrees, float aspect);
};
RADIR_MANAGED_TYPE(FovFromHorizontal);
} // namespace Game
