/*
 * Evaluates a single cubic segment through Bezier and carries the result into world space with the
 * object's transform. GetPoint and GetVelocity both reach the array through Points, which checks
 * it for null first. GetDirection normalises the velocity.
 */
#include "Game/Play/Procedural/BezierCurve.h"

#include "Game/GameNames.h"
#include "Game/Play/Procedural/Bezier.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
using RadirEngine::Vector3;

// A missing array raises as the call on null would; a short one raises the index error.
const managed::ArrayOf<Vector3>& BezierCurve::Points() const
{
    if (points == nullptr)
        managed::RaiseNullReference();
    return *points;
}

Vector3 BezierCurve::GetPoint(float t)
{
    const managed::ArrayOf<Vector3>& p = Points();
    return get_transform()->TransformPoint(Bezier::GetPoint(p[0], p[1], p[2], p[3], t));
}

Vector3 BezierCurve::GetVelocity(float t)
{
    const managed::ArrayOf<Vector3>& p = Points();
    RadirEngine::Transform* own = get_transform();
    // TransformPoint also adds the object's position, which a velocity must not contain. For an
    // unrotated, unscaled object at (10, 0, 0), a derivative of (3, 0, 0) becomes (13, 0, 0), and
    // the subtraction restores (3, 0, 0).
    return Vector3::op_Subtraction(
        own->TransformPoint(Bezier::GetFirstDerivative(p[0], p[1], p[2], p[3], t)), own->get_position());
}

void BezierCurve::Reset()
{
    points = Bezier::StraightPoints();
}

RADIR_MANAGED_CLASS(BezierCurve, RadirEngine::MonoBehaviour, kGameNamespace, "BezierCurve")
{
    RADIR_FIELD(points);
    RADIR_METHOD(GetPoint);
    RADIR_METHOD(GetVelocity);
    RADIR_METHOD(GetDirection);
    RADIR_METHOD(Reset);
}
} // namespace Game
