#include "Runtime/Particles/Modules/MinMaxCurve.h"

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
} // namespace

MinMaxCurve::MinMaxCurve()
{
    AssignTwoKeys(maxCurve, 1.0f);
    AssignTwoKeys(minCurve, 0.0f);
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
    if (this != &other)
    {
        maxCurve.Assign(other.maxCurve.GetKeys().begin(), other.maxCurve.GetKeys().end());
        minCurve.Assign(other.minCurve.GetKeys().begin(), other.minCurve.GetKeys().end());
    }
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
    return minPolynomial.Build(twoCurves ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
        case kMinMaxCurveConstant:
            return scalar;
        case kMinMaxCurveTwoConstants:
            return (1.0f - r) * (FirstKeyValue(minCurve) * scalar) + r * (FirstKeyValue(maxCurve) * scalar);
        case kMinMaxCurveCurve:
            if (isOptimized)
                return maxPolynomial.Evaluate(t);
            return maxCurve.EvaluateWithoutCache(t) * scalar;
        case kMinMaxCurveTwoCurves:
            if (isOptimized)
                return (1.0f - r) * minPolynomial.Evaluate(t) + r * maxPolynomial.Evaluate(t);
            return r * (maxCurve.EvaluateWithoutCache(t) * scalar) + (1.0f - r) * (minCurve.EvaluateWithoutCache(t) * scalar);
        default:
            // A stored state outside the four evaluates as its constant.
            return scalar;
    }
}
