/*
 * Edits and evaluates a chain of cubic segments in which neighbours share an end point. Points at
 * indices divisible by 3 are joins, the rest are handles, and modes holds one entry per join.
 * Edits write the points first and then call EnforceMode, which brings the opposite handle into
 * line. Queries use Segment to turn t into a segment and a local t, then Bezier and the transform.
 * With loop set, the first and last points are kept as one join, stored twice.
 */
#include "Game/Play/Procedural/BezierSpline.h"

#include "Game/GameNames.h"
#include "Game/Play/Procedural/Bezier.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"

#include <algorithm>

namespace Game
{
using RadirEngine::Vector3;

namespace
{
template<class E> managed::ArrayOf<E>* Resized(managed::ArrayOf<E>* array, int32_t length)
{
    auto* made = managed::ArrayOf<E>::New(length);
    // Copies only what fits in both arrays. The old array is left as it was, so a reference taken
    // from Points() or Modes() before a resize still names the old one.
    if (array != nullptr)
        std::copy_n(array->Data(), std::min<uint32_t>(array->GetLength(), length), made->Data());
    return made;
}
} // namespace

managed::ArrayOf<Vector3>& BezierSpline::Points()
{
    // An array is made on first use, so the editing code can hold a reference without checking for
    // null.
    if (points == nullptr)
        points = managed::ArrayOf<Vector3>::New(0);
    return *points;
}

managed::ArrayOf<int32_t>& BezierSpline::Modes()
{
    if (modes == nullptr)
        modes = managed::ArrayOf<int32_t>::New(0);
    return *modes;
}

int32_t BezierSpline::get_ControlPointCount() const
{
    return points != nullptr ? static_cast<int32_t>(points->GetLength()) : 0;
}

void BezierSpline::set_Loop(bool value)
{
    loop = value;
    if (value && get_ControlPointCount() > 0 && Modes().GetLength() > 0)
    {
        Modes()[Modes().GetLength() - 1] = Modes()[0];
        // Writing point 0 back to itself moves nothing by the delta, but the loop branch copies it
        // onto the last point and EnforceMode then lines up the handles across the seam.
        SetControlPoint(0, Points()[0]);
    }
}

void BezierSpline::SetControlPoint(int32_t index, Vector3 point)
{
    managed::ArrayOf<Vector3>& p = Points();
    const int32_t length = static_cast<int32_t>(p.GetLength());
    const int32_t last = length - 1;
    // Moving a join carries its handles along, which keeps the shape around it. The lower bound is
    // needed because -3 % 3 is also 0.
    if (index % 3 == 0 && index >= 0 && index < length)
    {
        // Taken before p[index] is overwritten below; afterwards the difference would be lost.
        const Vector3 delta = Vector3::op_Subtraction(point, p[index]);
        const auto move = [&](int32_t i) { p[i] = Vector3::op_Addition(p[i], delta); };
        if (loop && length > 1)
        {
            if (index == 0)
            {
                // With seven points, moving point 0 shifts handles 1 and 5 and puts point 6 on the
                // same spot.
                move(1);
                move(length - 2);
                p[last] = point;
            }
            else if (index == last)
            {
                p[0] = point;
                move(1);
                move(index - 1);
            }
            else
            {
                move(index - 1);
                move(index + 1);
            }
        }
        else
        {
            // An open spline's end points have a handle on one side only.
            if (index > 0)
                move(index - 1);
            if (index + 1 < length)
                move(index + 1);
        }
    }
    p[index] = point;
    EnforceMode(index);
}

void BezierSpline::SetControlPointMode(int32_t index, int32_t mode)
{
    managed::ArrayOf<int32_t>& m = Modes();
    // A join and the handles on both sides share one mode: indices 2, 3 and 4 all give join 1,
    // while 0 and 1 give join 0.
    const int32_t join = (index + 1) / 3;
    m[join] = mode;
    const int32_t lastJoin = static_cast<int32_t>(m.GetLength()) - 1;
    // The first and last joins of a loop are the same place, so their modes must agree.
    if (loop)
    {
        if (join == 0)
            m[lastJoin] = mode;
        else if (join == lastJoin)
            m[0] = mode;
    }
    EnforceMode(index);
}

// The handle just edited stays as set; the one across the join follows it. Editing the join
// itself keeps the handle before it.
void BezierSpline::EnforceMode(int32_t index)
{
    managed::ArrayOf<Vector3>& p = Points();
    managed::ArrayOf<int32_t>& m = Modes();
    const int32_t join = (index + 1) / 3;
    if (join < 0 || join >= static_cast<int32_t>(m.GetLength()))
        return;
    const int32_t mode = m[join];
    const int32_t lastJoin = static_cast<int32_t>(m.GetLength()) - 1;
    // A free join leaves its handles independent, and the ends of an open spline have no opposite
    // handle to adjust.
    if (mode == kFree || (!loop && (join == 0 || join == lastJoin)))
        return;
    const int32_t length = static_cast<int32_t>(p.GetLength());
    const int32_t middle = join * 3;
    int32_t fixed;
    int32_t enforced;
    if (index <= middle)
    {
        // Across the seam, the wrap skips the duplicated end point. With seven points and index 0,
        // the middle is 0, the fixed handle 5 and the enforced one 1.
        fixed = middle - 1 < 0 ? length - 2 : middle - 1;
        enforced = middle + 1 >= length ? 1 : middle + 1;
    }
    else
    {
        fixed = middle + 1 >= length ? 1 : middle + 1;
        enforced = middle - 1 < 0 ? length - 2 : middle - 1;
    }
    const Vector3 centre = p[middle];
    // Points from the fixed handle through the join, so adding it mirrors the handle: a join at x
    // = 3 with the fixed handle at 2 puts the other at 4.
    Vector3 tangent = Vector3::op_Subtraction(centre, p[fixed]);
    // Aligned keeps the enforced handle's own distance and takes over only the direction. If it
    // was 2.5 away in that example, it lands at 5.5.
    if (mode == kAligned)
        tangent = Vector3::op_Multiply(Vector3::UnitVectorOf(tangent), Vector3::DistanceBetween(centre, p[enforced]));
    p[enforced] = Vector3::op_Addition(centre, tangent);
}

// NaN reads as the start, so a walker fed a NaN progress stays on the spline.
bool BezierSpline::Segment(float t, int32_t& first, float& local) const
{
    const int32_t length = get_ControlPointCount();
    if (length < 4)
        return false;
    // Handled apart because scaling t = 1 would select a segment past the last one. With seven
    // points, this gives first = 3 and local = 1.
    if (t >= 1.0f)
    {
        first = length - 4;
        local = 1.0f;
        return true;
    }
    // With a curve count of 2, t = 0.75 gives s = 1.5, so segment 1, local 0.5 and first point 3.
    const float s = (t > 0.0f ? t : 0.0f) * static_cast<float>(get_CurveCount());
    const int32_t segment = static_cast<int32_t>(s);
    local = s - static_cast<float>(segment);
    first = segment * 3;
    return true;
}

Vector3 BezierSpline::GetPoint(float t)
{
    RadirEngine::Transform* own = get_transform();
    int32_t first = 0;
    float local = 0.0f;
    // Too few points for a segment still give a position: the first point if there is one,
    // otherwise the object's own.
    if (!Segment(t, first, local))
        return get_ControlPointCount() > 0 ? own->TransformPoint(Points()[0]) : own->get_position();
    managed::ArrayOf<Vector3>& p = Points();
    return own->TransformPoint(Bezier::GetPoint(p[first], p[first + 1], p[first + 2], p[first + 3], local));
}

Vector3 BezierSpline::GetVelocity(float t)
{
    int32_t first = 0;
    float local = 0.0f;
    if (!Segment(t, first, local))
        return Vector3::ZeroVector();
    managed::ArrayOf<Vector3>& p = Points();
    RadirEngine::Transform* own = get_transform();
    const Vector3 derivative = Bezier::GetFirstDerivative(p[first], p[first + 1], p[first + 2], p[first + 3], local);
    // Subtracting the position removes the translation that TransformPoint adds, leaving rotation
    // and scale.
    return Vector3::op_Subtraction(own->TransformPoint(derivative), own->get_position());
}

// An empty spline has no last point to extend from: it starts as a new one.
void BezierSpline::AddCurve()
{
    if (get_ControlPointCount() == 0)
    {
        Reset();
        return;
    }
    const int32_t length = get_ControlPointCount();
    const Vector3 end = Points()[length - 1];
    points = Resized(points, length + 3);
    // The old end becomes the new segment's start, so three points suffice: four grow to seven,
    // with indices 4, 5 and 6 placed one unit apart along x.
    for (int32_t i = 1; i <= 3; ++i)
        (*points)[length - 1 + i] = {end.x + static_cast<float>(i), end.y, end.z};
    const int32_t modeCount = static_cast<int32_t>(Modes().GetLength());
    modes = Resized(modes, modeCount + 1);
    (*modes)[modeCount] = modeCount > 0 ? (*modes)[modeCount - 1] : kFree;
    // This index is the old end point, now an inner join. Its earlier handle stays, and the new
    // handle after it follows the mode.
    EnforceMode(length + 3 - 4);
    if (loop)
    {
        (*points)[length + 2] = (*points)[0];
        (*modes)[modeCount] = (*modes)[0];
        // Once the new end is pulled onto point 0, handle 1 is adjusted to follow the new handle
        // before the seam.
        EnforceMode(0);
    }
}

void BezierSpline::Reset()
{
    // Four points make one segment with two joins, hence the two modes. The loop flag is left as
    // it is.
    points = Bezier::StraightPoints();
    modes = managed::ArrayOf<int32_t>::New(2);
    (*modes)[0] = kFree;
    (*modes)[1] = kFree;
}

RADIR_MANAGED_CLASS(BezierSpline, RadirEngine::MonoBehaviour, kGameNamespace, "BezierSpline")
{
    RADIR_FIELD(points);
    RADIR_FIELD(modes);
    RADIR_FIELD(loop);
    RADIR_METHOD(get_Loop);
    RADIR_METHOD(set_Loop);
    RADIR_METHOD(get_ControlPointCount);
    RADIR_METHOD(get_CurveCount);
    RADIR_METHOD(GetControlPoint);
    RADIR_METHOD(SetControlPoint);
    RADIR_METHOD(GetControlPointMode);
    RADIR_METHOD(SetControlPointMode);
    RADIR_METHOD(GetPoint);
    RADIR_METHOD(GetVelocity);
    RADIR_METHOD(GetDirection);
    RADIR_METHOD(AddCurve);
    RADIR_METHOD(Reset);
}
} // namespace Game
