#pragma once

#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include "Runtime/Particles/Modules/SegmentedCurve.h"
#include "Runtime/Particles/Modules/TwoSegmentCurve.h"

// A MinMaxCurve's max and min forms integrated once (velocity from acceleration, rotation from
// spin) or twice (position from acceleration), as copies: from the polynomial forms when the
// caller says they serve, else from segmented forms built from the keys.
class MinMaxCurveIntegral
{
public:
    enum Order
    {
        kIntegral = 1,
        kDoubleIntegral = 2,
    };

    void Build(const MinMaxCurve& curve, bool usePolynomial, Order order);

    float EvaluateMax(float t) const { return EvaluateForm(m_MaxPolynomial, m_MaxSegmented, t); }
    float EvaluateMin(float t) const { return EvaluateForm(m_MinPolynomial, m_MinSegmented, t); }
    // The min form blended toward the max form by the particle's fraction r.
    float Evaluate(float t, float r) const { return (1.0f - r) * EvaluateMin(t) + r * EvaluateMax(t); }

    // The lowest and highest value over [0, 1] of both forms, starting from (0, 0): for the
    // integral by the stationary points of each segment, for the double integral by 20 samples.
    std::pair<float, float> GetRange() const;

private:
    float EvaluateForm(const TwoSegmentCurve& polynomial, const SegmentedCurve& segmented, float t) const;
    void ExtendBySearch(bool maxForm, float& low, float& high) const;
    void ExtendBySamples(bool maxForm, float& low, float& high) const;

    TwoSegmentCurve m_MaxPolynomial;
    TwoSegmentCurve m_MinPolynomial;
    SegmentedCurve m_MaxSegmented;
    SegmentedCurve m_MinSegmented;
    bool m_Polynomial = true;
    Order m_Order = kIntegral;
};
