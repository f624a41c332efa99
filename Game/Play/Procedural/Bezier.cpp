/*
 * Evaluates Bezier curves directly from their polynomial weights, without keeping any state. Each
 * function blends the control points, or the differences between neighbouring ones, through Sum.
 * The three-point overloads are quadratic and the four-point ones cubic.
 */
#include "Game/Play/Procedural/Bezier.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using RadirEngine::Mathf;
using RadirEngine::Vector3;

namespace
{
// Weights are used as given and need not add up to 1; the derivatives rely on that.
Vector3 Sum(Vector3 a, float wa, Vector3 b, float wb)
{
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}
} // namespace

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t)
{
    t = Mathf::ClampUnit(t);
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25. They add up to 1 for every t, so the curve
    // starts at p0 and ends at p2.
    return Vector3::op_Addition(Sum(p0, u * u, p1, 2.0f * u * t), Vector3::op_Multiply(p2, t * t));
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t)
{
    // Without a clamp, a t outside the range continues the derivative along its straight line. At
    // t = 0 it is twice p1 - p0.
    return Sum(Vector3::op_Subtraction(p1, p0), 2.0f * (1.0f - t), Vector3::op_Subtraction(p2, p1), 2.0f * t);
}

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    t = Mathf::ClampUnit(t);
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return Vector3::op_Addition(Sum(p0, u * u * u, p1, 3.0f * u * u * t), Sum(p2, 3.0f * u * t * t, p3, t * t * t));
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    t = Mathf::ClampUnit(t);
    const float u = 1.0f - t;
    // For evenly spaced points the weights 3uu, 6ut and 3tt add up to 3, so the points of
    // StraightPoints give (3, 0, 0) at every t.
    const Vector3 head
        = Sum(Vector3::op_Subtraction(p1, p0), 3.0f * u * u, Vector3::op_Subtraction(p2, p1), 6.0f * u * t);
    return Vector3::op_Addition(head, Vector3::op_Multiply(Vector3::op_Subtraction(p3, p2), 3.0f * t * t));
}

managed::ArrayOf<Vector3>* Bezier::StraightPoints()
{
    auto* made = managed::ArrayOf<Vector3>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*made)[i] = {static_cast<float>(i + 1), 0.0f, 0.0f};
    return made;
}

RADIR_MANAGED_CLASS(Bezier, managed::Object, kGameNamespace, "Bezier")
{
    // Both overloads share one managed name, so the cast picks the function by its parameter list.
    RADIR_METHOD_AS("GetPoint", static_cast<Vector3 (*)(Vector3, Vector3, Vector3, float)>(&Bezier::GetPoint));
    RADIR_METHOD_AS(
        "GetFirstDerivative", static_cast<Vector3 (*)(Vector3, Vector3, Vector3, float)>(&Bezier::GetFirstDerivative));
    RADIR_METHOD_AS("GetPoint", static_cast<Vector3 (*)(Vector3, Vector3, Vector3, Vector3, float)>(&Bezier::GetPoint));
    RADIR_METHOD_AS("GetFirstDerivative",
        static_cast<Vector3 (*)(Vector3, Vector3, Vector3, Vector3, float)>(&Bezier::GetFirstDerivative));
}
} // namespace Game
