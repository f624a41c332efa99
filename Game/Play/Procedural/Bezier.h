#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// Points and first derivatives of quadratic and cubic Bezier curves. Points clamp t to [0, 1];
// the quadratic derivative does not.
struct Bezier : managed::Object
{
    using Vector3 = RadirEngine::Vector3;

    static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);
    static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t);
    static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    static Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

    // (1, 0, 0) to (4, 0, 0): what a reset curve or spline holds, visibly there once made.
    static managed::ArrayOf<Vector3>* StraightPoints();
};
RADIR_MANAGED_TYPE(Bezier);
} // namespace Game
