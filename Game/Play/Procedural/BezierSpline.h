#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace Game
{
// A chain of cubic segments sharing their end points (the joins, every third point), with a
// constraint per join on its two handles. Points are in the object's local space; the curve is
// answered in world space over t from 0 to 1.
//
//   join 0   handle   handle   join 1   handle   handle   join 2
//     p0 ---- p1 ------ p2 ----- p3 ----- p4 ----- p5 ----- p6
//
// Editing one handle of an aligned or mirrored join moves the handle on its other side.
struct BezierSpline : RadirEngine::MonoBehaviour
{
    using Vector3 = RadirEngine::Vector3;

    enum Mode : int32_t
    {
        kFree = 0,
        kAligned = 1,
        kMirrored = 2,
    };

    managed::ArrayOf<Vector3>* points;
    managed::ArrayOf<int32_t>* modes;
    bool loop;

    bool get_Loop() const { return loop; }
    void set_Loop(bool value);
    int32_t get_ControlPointCount() const;
    int32_t get_CurveCount() const { return (get_ControlPointCount() - 1) / 3; }

    Vector3 GetControlPoint(int32_t index) { return Points()[index]; }
    void SetControlPoint(int32_t index, Vector3 point);
    int32_t GetControlPointMode(int32_t index) { return Modes()[(index + 1) / 3]; }
    void SetControlPointMode(int32_t index, int32_t mode);

    // A spline of fewer than four points has no segment: its point is its first point (the
    // object's position when it has none) and its velocity zero.
    Vector3 GetPoint(float t);
    Vector3 GetVelocity(float t);
    Vector3 GetDirection(float t) { return Vector3::UnitVectorOf(GetVelocity(t)); }

    void AddCurve();
    void Reset();

private:
    managed::ArrayOf<Vector3>& Points();
    managed::ArrayOf<int32_t>& Modes();
    bool Segment(float t, int32_t& first, float& local) const;
    void EnforceMode(int32_t index);
};
RADIR_MANAGED_TYPE(BezierSpline);
} // namespace Game
