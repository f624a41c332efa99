/*
 * Packs an animation curve of at most three keys into two cubic segments and evaluates its first
 * or second integral in closed form. Build fills the coefficients; Integrate or DoubleIntegrate
 * then rewrites them in place, so call one of the two, once per build, before the matching
 * Evaluate method. Segment 1 is read in time since splitTime.
 */
#include "Runtime/Particles/Modules/TwoSegmentCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEndTolerance = 1e-4f;

bool FitsTwoSegments(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    // Without a second key the curve is constant, so its key time does not matter.
    if (count < 2)
        return true;
    return std::fabs(curve.GetKey(0).time) <= kEndTolerance
        && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= kEndTolerance;
}
} // namespace

bool TwoSegmentCurve::Build(const AnimationCurve& curve, float factor)
{
    // Tested before the reset, so a curve that does not fit leaves the old segments untouched.
    if (!FitsTwoSegments(curve))
        return false;
    *this = TwoSegmentCurve();
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0].d = segments[1].d = curve.GetKey(0).value * factor;
        return true;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (i + 1 < count)
        {
            const AnimationCurve::Cache cache = curve.BuildSegmentCache(i);
            segments[i] = {cache.coefficients[0], cache.coefficients[1], cache.coefficients[2], cache.coefficients[3]};
        }
        else
            segments[i] = segments[0];
    }
    if (count == 3)
        splitTime = curve.GetKey(1).time;
    for (Segment& segment : segments)
    {
        segment.a *= factor;
        segment.b *= factor;
        segment.c *= factor;
        segment.d *= factor;
    }
    return true;
}

bool TwoSegmentCurve::BuildConstant(float value)
{
    AnimationCurve curve;
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    return Build(curve, 1.0f);
}

void TwoSegmentCurve::Integrate()
{
    // One factor t is left out here and multiplied back by EvaluateIntegral: a constant 3 stays 3
    // and gives 1.5 at t = 0.5.
    for (Segment& segment : segments)
        segment = {segment.a / 4.0f, segment.b / 3.0f, segment.c / 2.0f, segment.d};
}

void TwoSegmentCurve::DoubleIntegrate()
{
    const Segment& first = segments[0];
    const float s = splitTime;
    // Needs the original coefficients, so it must run before the loop overwrites them.
    splitIntegral = s * (first.d + s * (first.c / 2.0f + s * (first.b / 3.0f + s * first.a / 4.0f)));
    for (Segment& segment : segments)
        segment = {segment.a / 20.0f, segment.b / 12.0f, segment.c / 6.0f, segment.d / 2.0f};
}

float TwoSegmentCurve::EvaluateIntegral(float t) const
{
    const float m = std::min(t, splitTime);
    const float e = std::max(t - splitTime, 0.0f);
    return m * segments[0].Evaluate(m) + e * segments[1].Evaluate(e);
}

// Up to the split the double integral of segment 0; after it the velocity reached at the split
// carries on (e * splitIntegral) under segment 1's own double integral.
float TwoSegmentCurve::EvaluateDoubleIntegral(float t) const
{
    // For a constant 2 split at 0.5, t = 1 gives 0.5 * 1 + 0.25 * 1 + 0.25 * 1 = 1.
    const float m = std::min(t, splitTime);
    const float e = std::max(t - splitTime, 0.0f);
    return e * splitIntegral + m * m * segments[0].Evaluate(m) + e * e * segments[1].Evaluate(e);
}
