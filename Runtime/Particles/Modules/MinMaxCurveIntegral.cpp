// The integrated forms of a MinMaxCurve and the ranges of its integrals.
#include "Runtime/Particles/Modules/MinMaxCurveIntegral.h"

#include "Runtime/Particles/Modules/SolveCubic.h"

#include <algorithm>

void MinMaxCurve::BuildSegmentedPair(SegmentedCurve& max, SegmentedCurve& min) const
{
    const bool twoCurves = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    // The scalar goes into the segments, so whatever is integrated from them needs no further
    // scaling.
    max.Build(maxCurve, scalar);
    min.Build(twoCurves ? minCurve : maxCurve, scalar);
}

std::pair<float, float> MinMaxCurve::GetIntegralRange() const
{
    MinMaxCurveIntegral integral;
    integral.Build(*this, isOptimized, MinMaxCurveIntegral::kIntegral);
    return integral.GetRange();
}

std::pair<float, float> MinMaxCurve::GetDoubleIntegralRange() const
{
    MinMaxCurveIntegral integral;
    integral.Build(*this, isOptimized, MinMaxCurveIntegral::kDoubleIntegral);
    return integral.GetRange();
}

// Sets the form and order that every later evaluation and range query reads, so it has to run
// before them. Only the chosen pair of forms is filled; the other keeps its earlier contents.
void MinMaxCurveIntegral::Build(const MinMaxCurve& curve, bool usePolynomial, Order order)
{
    m_Polynomial = usePolynomial;
    m_Order = order;
    if (usePolynomial)
    {
        // Integration rewrites the coefficients in place, so it works on copies and leaves the
        // source curve usable for plain evaluation.
        m_MaxPolynomial = curve.maxPolynomial;
        m_MinPolynomial = curve.minPolynomial;
        for (TwoSegmentCurve* form : {&m_MaxPolynomial, &m_MinPolynomial})
        {
            if (order == kIntegral)
                form->Integrate();
            else
                form->DoubleIntegrate();
        }
        return;
    }
    curve.BuildSegmentedPair(m_MaxSegmented, m_MinSegmented);
    for (SegmentedCurve* form : {&m_MaxSegmented, &m_MinSegmented})
    {
        if (order == kIntegral)
            form->Integrate();
        else
            form->DoubleIntegrate();
    }
}

float MinMaxCurveIntegral::EvaluateForm(
    const TwoSegmentCurve& polynomial, const SegmentedCurve& segmented, float t) const
{
    // The evaluator has to match the order Build integrated to, because the stored coefficients
    // differ between the two.
    if (m_Polynomial)
        return m_Order == kIntegral ? polynomial.EvaluateIntegral(t) : polynomial.EvaluateDoubleIntegral(t);
    return m_Order == kIntegral ? segmented.EvaluateIntegral(t) : segmented.EvaluateDoubleIntegral(t);
}

std::pair<float, float> MinMaxCurveIntegral::GetRange() const
{
    // Both integrals are 0 at t = 0, so that point is covered without evaluating it.
    float low = 0.0f;
    float high = 0.0f;
    for (bool maxForm : {true, false})
    {
        if (m_Order == kIntegral)
            ExtendBySearch(maxForm, low, high);
        else
            ExtendBySamples(maxForm, low, high);
    }
    return {low, high};
}

// The integral's extremes lie at segment ends or where the curve itself (the integral's derivative)
// crosses zero inside a segment.
void MinMaxCurveIntegral::ExtendBySearch(bool maxForm, float& low, float& high) const
{
    const auto value = [&](float t) { return maxForm ? EvaluateMax(t) : EvaluateMin(t); };
    const auto add = [&](float t)
    {
        const float v = value(t);
        low = std::min(low, v);
        high = std::max(high, v);
    };
    const auto search = [&](const TwoSegmentCurve::Segment& s, float start, float end)
    {
        // Integrated coefficients carry the divisors 4, 3 and 2; multiplying them back restores
        // the original curve, whose zeros are wanted. For the curve 1 - 2u, c = -1 and d = 1, so
        // -2u + 1 = 0 gives u = 0.5, where the integral peaks at 0.25 before returning to 0 at u =
        // 1.
        const CubicRoots roots = SolveCubic(4.0f * s.a, 3.0f * s.b, 2.0f * s.c, s.d);
        for (int k = 0; k < roots.count; ++k)
        {
            // Roots are relative to the segment's start, while the evaluators take time on the
            // whole curve.
            const float t = start + roots.roots[k];
            if (t >= start && t < end)
                add(t);
        }
        // The end is added even without a root. A segment's start needs no call of its own: it is
        // the previous segment's end, or time 0.
        add(end);
    };
    if (m_Polynomial)
    {
        const TwoSegmentCurve& form = maxForm ? m_MaxPolynomial : m_MinPolynomial;
        search(form.segments[0], 0.0f, form.splitTime);
        search(form.segments[1], form.splitTime, 1.0f);
        return;
    }
    const SegmentedCurve& form = maxForm ? m_MaxSegmented : m_MinSegmented;
    for (int i = 0; i < form.segmentCount; ++i)
        search(form.segments[i], form.SegmentStart(i), form.endTimes[i]);
}

void MinMaxCurveIntegral::ExtendBySamples(bool maxForm, float& low, float& high) const
{
    // The sample times are summed in float32, so the last one falls at 1.0000001.
    float t = 0.0f;
    // Samples run from 0.05 upward, so an extreme between two of them is found only to the
    // accuracy of that step.
    for (int sample = 0; sample < 20; ++sample)
    {
        t += 0.05f;
        const float v = maxForm ? EvaluateMax(t) : EvaluateMin(t);
        low = std::min(low, v);
        high = std::max(high, v);
    }
}
