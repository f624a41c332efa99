/*
 * Evaluates a particle parameter from two keyed curves or from polynomials derived from them, and
 * works out its value range. BuildOptimized folds scalar into the polynomials, and its result,
 * stored in isOptimized, decides whether the curve states read them or the keys. A change to a
 * curve, to scalar or to the state therefore has to be followed by BuildOptimized before the
 * polynomials are used again. The range and segment checks read the keys and ignore isOptimized.
 */
#include "Runtime/Particles/Modules/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
void AssignTwoKeys(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// Extends [low, high] by every value the curve reaches: its keys and the stationary points of its
// segments.
void AnimationCurveRange(const AnimationCurve& curve, float& low, float& high)
{
    const auto add = [&](float value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    };
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0)
        return;
    add(curve.GetKey(0).value);
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const AnimationCurve::Cache segment = curve.BuildSegmentCache(i);
        const float a = segment.coefficients[0];
        const float b = segment.coefficients[1];
        const float c = segment.coefficients[2];
        const float d = segment.coefficients[3];
        const float start = curve.GetKey(i).time;
        const float length = curve.GetKey(i + 1).time - start;
        const auto valueAt = [&](float u) { return d + u * (c + u * (b + u * a)); };
        const auto addStationary = [&](float u)
        {
            // u counts from the segment's start key; a stationary point outside the segment lies
            // on a part of the cubic that is never played.
            if (u >= 0.0f && start + u < curve.GetKey(i + 1).time)
                add(valueAt(u));
        };
        // The slope is 3a*u^2 + 2b*u + c. With a near 0 it has the single root -c / (2b); with b
        // near 0 too the segment is straight and its ends suffice. For a = 0, b = -4, c = 4, d = 0
        // the root is u = 0.5 with value 1, although the values at u = 0 and u = 1 are both 0.
        if (std::fabs(3.0f * a) < 1e-5f)
        {
            if (std::fabs(2.0f * b) > 1e-5f)
                addStationary(-c / (2.0f * b));
        }
        else
        {
            const float discriminant = (2.0f * b) * (2.0f * b) - 4.0f * 3.0f * a * c;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                addStationary((-2.0f * b + root) / (6.0f * a));
                addStationary((-2.0f * b - root) / (6.0f * a));
            }
        }
        add(valueAt(length));
    }
}

bool CurveIsSegmentable(const AnimationCurve& curve)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount < 2)
        return true;
    // Counts the intervals between keys, plus one before a first key not at 0 and one after a last
    // key not at 1. Keys at 0.2, 0.5 and 0.9 give 2 + 1 + 1 = 4.
    const int segments
        = (keyCount - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(keyCount - 1).time != 1.0f ? 1 : 0);
    return segments <= 8;
}
} // namespace

std::pair<float, float> MinMaxCurve::GetRange() const
{
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    AnimationCurveRange(maxCurve, low, high);
    if (minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants)
        AnimationCurveRange(minCurve, low, high);
    low *= scalar;
    high *= scalar;
    // A negative scalar reverses the order: key values 1 to 3 times -2 give low = -2 and high =
    // -6, returned as (-6, -2).
    return low <= high ? std::make_pair(low, high) : std::make_pair(high, low);
}

bool MinMaxCurve::IsSegmentable() const
{
    if (!CurveIsSegmentable(maxCurve))
        return false;
    if (minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants)
        return CurveIsSegmentable(minCurve);
    return true;
}

MinMaxCurve::MinMaxCurve()
{
    AssignTwoKeys(maxCurve, 1.0f);
    AssignTwoKeys(minCurve, 0.0f);
    // Scale 1 matches the initial scalar; isOptimized stays false, so evaluation does not read
    // these forms yet.
    maxPolynomial.Build(maxCurve, 1.0f);
    minPolynomial.Build(minCurve, 1.0f);
}

MinMaxCurve::MinMaxCurve(float constant)
    : MinMaxCurve()
{
    scalar = constant;
}

MinMaxCurve::MinMaxCurve(const MinMaxCurve& other)
    : maxPolynomial(other.maxPolynomial)
    , minPolynomial(other.minPolynomial)
    , scalar(other.scalar)
    , minMaxState(other.minMaxState)
    , isOptimized(other.isOptimized)
    , maxCurve(other.maxCurve)
    , minCurve(other.minCurve)
{
}

MinMaxCurve& MinMaxCurve::operator=(const MinMaxCurve& other)
{
    maxPolynomial = other.maxPolynomial;
    minPolynomial = other.minPolynomial;
    scalar = other.scalar;
    minMaxState = other.minMaxState;
    isOptimized = other.isOptimized;
    // On self-assignment the source range would be the very keys being replaced.
    if (this != &other)
    {
        maxCurve.Assign(other.maxCurve.GetKeys().begin(), other.maxCurve.GetKeys().end());
        minCurve.Assign(other.minCurve.GetKeys().begin(), other.minCurve.GetKeys().end());
    }
    // Assign receives only keys, so the infinity modes are copied separately.
    maxCurve.SetPreInfinity(other.maxCurve.GetPreInfinity());
    maxCurve.SetPostInfinity(other.maxCurve.GetPostInfinity());
    minCurve.SetPreInfinity(other.minCurve.GetPreInfinity());
    minCurve.SetPostInfinity(other.minCurve.GetPostInfinity());
    return *this;
}

bool MinMaxCurve::BuildOptimized()
{
    if (!maxPolynomial.Build(maxCurve, scalar))
        return false;
    const bool twoCurves = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    // The choice of curve depends on the state, so switching to or from a random state makes this
    // form stale.
    return minPolynomial.Build(twoCurves ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveConstant:
        return scalar;
    case kMinMaxCurveTwoConstants:
        // t plays no part here. First keys 0.5 and 1 with scalar 4 and r = 0.25 give 0.75 * 2 +
        // 0.25 * 4 = 2.5.
        return (1.0f - r) * (FirstKeyValue(minCurve) * scalar) + r * (FirstKeyValue(maxCurve) * scalar);
    case kMinMaxCurveCurve:
        // The polynomial already contains scalar; multiplying again would apply it twice.
        if (isOptimized)
            return maxPolynomial.Evaluate(t);
        return maxCurve.EvaluateWithoutCache(t) * scalar;
    case kMinMaxCurveTwoCurves:
        if (isOptimized)
            return (1.0f - r) * minPolynomial.Evaluate(t) + r * maxPolynomial.Evaluate(t);
        return r * (maxCurve.EvaluateWithoutCache(t) * scalar)
            + (1.0f - r) * (minCurve.EvaluateWithoutCache(t) * scalar);
    default:
        // A stored state outside the four evaluates as its constant.
        return scalar;
    }
}
