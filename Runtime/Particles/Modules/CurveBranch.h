#pragma once

#include "Runtime/Particles/Modules/MinMaxCurve.h"

#include <type_traits>

// How a module's per-row loop reads its curves, chosen once per range (never per row). These
// branches differ from MinMaxCurve::Evaluate on purpose: the key-frame branch takes the max curve
// for every state but TwoCurves, and the polynomial max branch ignores the random blend.
enum class CurveBranch
{
    kScalar, // scalar
    kKeys, // maxCurve(t) * scalar, blended with minCurve for TwoCurves only
    kPolynomialBlend, // (1 - r) minPolynomial(t) + r maxPolynomial(t)
    kPolynomialMax, // maxPolynomial(t)
};

inline bool IsRandomState(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxCurveTwoCurves || curve.minMaxState == kMinMaxCurveTwoConstants;
}

// One curve: Constant reads its scalar; otherwise by its fast form and state.
inline CurveBranch ChooseCurveBranch(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxCurveConstant)
        return CurveBranch::kScalar;
    if (!curve.isOptimized)
        return CurveBranch::kKeys;
    return IsRandomState(curve) ? CurveBranch::kPolynomialBlend : CurveBranch::kPolynomialMax;
}

// Three curves read as one: the scalar only when all are constant, the polynomials only when all
// have them, and the blend only when all are random.
inline CurveBranch ChooseCurveBranch(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.minMaxState == kMinMaxCurveConstant && y.minMaxState == kMinMaxCurveConstant
        && z.minMaxState == kMinMaxCurveConstant)
        return CurveBranch::kScalar;
    if (!x.isOptimized || !y.isOptimized || !z.isOptimized)
        return CurveBranch::kKeys;
    return IsRandomState(x) && IsRandomState(y) && IsRandomState(z) ? CurveBranch::kPolynomialBlend
                                                                    : CurveBranch::kPolynomialMax;
}

template<CurveBranch Branch> inline float EvaluateCurveBranch(const MinMaxCurve& curve, float t, float r)
{
    if constexpr (Branch == CurveBranch::kScalar)
        return curve.scalar;
    else if constexpr (Branch == CurveBranch::kPolynomialBlend)
        return (1.0f - r) * curve.minPolynomial.Evaluate(t) + r * curve.maxPolynomial.Evaluate(t);
    else if constexpr (Branch == CurveBranch::kPolynomialMax)
        return curve.maxPolynomial.Evaluate(t);
    else
    {
        const float high = curve.maxCurve.EvaluateWithoutCache(t) * curve.scalar;
        if (curve.minMaxState != kMinMaxCurveTwoCurves)
            return high;
        return r * high + (1.0f - r) * (curve.minCurve.EvaluateWithoutCache(t) * curve.scalar);
    }
}

// Calls f with the branch as a compile-time constant, so that f's row loop has no branch test.
template<class F> void WithCurveBranch(CurveBranch branch, F&& f)
{
    switch (branch)
    {
    case CurveBranch::kScalar:
        f(std::integral_constant<CurveBranch, CurveBranch::kScalar>());
        break;
    case CurveBranch::kKeys:
        f(std::integral_constant<CurveBranch, CurveBranch::kKeys>());
        break;
    case CurveBranch::kPolynomialBlend:
        f(std::integral_constant<CurveBranch, CurveBranch::kPolynomialBlend>());
        break;
    case CurveBranch::kPolynomialMax:
        f(std::integral_constant<CurveBranch, CurveBranch::kPolynomialMax>());
        break;
    }
}
