#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// One cubic segment of four control points in its object's local space; answers in world space.
struct BezierCurve : RadirEngine::MonoBehaviour
{
    using Vector3 = RadirEngine::Vector3;

    managed::ArrayOf<Vector3>* points;

    Vector3 GetPoint(float t);
    Vector3 GetVelocity(float t);
    Vector3 GetDirection(float t) { return Vector3::UnitVectorOf(GetVelocity(t)); }
    void Reset();

private:
    const managed::ArrayOf<Vector3>& Points() const;
};
RADIR_MANAGED_TYPE(BezierCurve);
} // namespace Game
