#pragma once

#include "Runtime/Particles/Modules/TwoSegmentCurve.h"

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

// A curve of up to eight cubic segments over normalized time, for the closed-form motion and the
// value ranges of curves too long for the two-segment form. Segment i runs from endTimes[i - 1]
// (0 for the first) to endTimes[i]; the last ends at 1.01, so ages slightly above 1 stay inside.
// Whether a curve fits is decided beforehand (MinMaxCurve::IsSegmentable).
struct SegmentedCurve
{
    static constexpr int kMaxSegments = 8;
    static constexpr float kLastEndTime = 1.01f;

    TwoSegmentCurve::Segment segments[kMaxSegments];
    // The integral and double integral from 0 to the start of each segment.
    float integralCache[kMaxSegments];
    float doubleIntegralCache[kMaxSegments];
    float endTimes[kMaxSegments];
    int segmentCount = 0;

    SegmentedCurve() { Clear(); }

    // Flat segments before the first and after the last key when those are not at 0 and 1; every
    // coefficient times factor. Always true.
    bool Build(const AnimationCurve& curve, float factor);
    // Turn the coefficients into those of the integral from 0 (once) or the double integral (twice).
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

    float SegmentStart(int i) const { return i > 0 ? endTimes[i - 1] : 0.0f; }

private:
    void Clear();
    void BuildIntegralCache();
    // The segment holding t and t's offset in it; past every end time, the end of the last one.
    int FindSegment(float t, float& u) const;
};
