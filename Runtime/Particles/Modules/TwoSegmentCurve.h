#pragma once

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

// The fast form of a curve over normalized time 0..1: two cubics, the first up to splitTime, the
// second after it, each d + u (c + u (b + u a)) with u the time since its own start. Only curves of
// at most three keys spanning 0..1 (within 1e-4) fit; their segments are exactly the curve's.
struct TwoSegmentCurve
{
    struct Segment
    {
        float a, b, c, d;
        float Evaluate(float u) const { return d + u * (c + u * (b + u * a)); }
    };

    Segment segments[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    float splitTime = 1.0f;
    // Set only by DoubleIntegrate: the integral of segment 0 up to the split.
    float splitIntegral = 0.0f;

    // False (and nothing changed) when the curve does not fit the form.
    bool Build(const AnimationCurve& curve, float factor);
    bool BuildConstant(float value);

    // Turn the coefficients into those of the integral from 0 (once) or of the double integral
    // (twice); integrate a copy, never the form a MinMaxCurve keeps.
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

    // t equal to the split still belongs to segment 0.
    float Evaluate(float t) const
    {
        return t > splitTime ? segments[1].Evaluate(t - splitTime) : segments[0].Evaluate(t);
    }
};
