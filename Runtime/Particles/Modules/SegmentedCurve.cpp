/*
 * Cuts an animation curve into cubic pieces and evaluates its first or second integral at any age
 * without stepping. Build has to come first, then exactly one of Integrate or DoubleIntegrate,
 * which rewrite the coefficients in place, and then the evaluator that matches. The evaluators add
 * the cached total at the segment's start to the part gained inside the segment.
 */
#include "Runtime/Particles/Modules/SegmentedCurve.h"

#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

#include <algorithm>

void SegmentedCurve::Clear()
{
    for (int i = 0; i < kMaxSegments; ++i)
    {
        segments[i] = {0.0f, 0.0f, 0.0f, 0.0f};
        integralCache[i] = 0.0f;
        doubleIntegralCache[i] = 0.0f;
        endTimes[i] = 0.0f;
    }
    // The zero curve.
    segmentCount = 1;
    endTimes[0] = kLastEndTime;
}

bool SegmentedCurve::Build(const AnimationCurve& curve, float factor)
{
    Clear();
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0)
        return true;
    if (keyCount == 1)
    {
        segments[0].d = curve.GetKey(0).value * factor;
        return true;
    }
    int count = 0;
    const Keyframe& firstKey = curve.GetKey(0);
    if (firstKey.time != 0.0f && count < kMaxSegments)
    {
        // Holds the first key's value from 0 up to its time. Keys at 0.2, 0.6 and 1 thus give
        // three segments, ending at 0.2, 0.6 and 1.01.
        segments[count] = {0.0f, 0.0f, 0.0f, firstKey.value};
        endTimes[count++] = firstKey.time;
    }
    for (int i = 0; i + 1 < keyCount && count < kMaxSegments; ++i)
    {
        const AnimationCurve::Cache cache = curve.BuildSegmentCache(i);
        segments[count] = {cache.coefficients[0], cache.coefficients[1], cache.coefficients[2], cache.coefficients[3]};
        endTimes[count++] = curve.GetKey(i + 1).time;
    }
    const Keyframe& lastKey = curve.GetKey(keyCount - 1);
    if (lastKey.time != 1.0f && count < kMaxSegments)
    {
        segments[count] = {0.0f, 0.0f, 0.0f, lastKey.value};
        endTimes[count++] = 1.0f;
    }
    segmentCount = count;
    endTimes[count - 1] = kLastEndTime;
    for (int i = 0; i < count; ++i)
    {
        TwoSegmentCurve::Segment& s = segments[i];
        s = {s.a * factor, s.b * factor, s.c * factor, s.d * factor};
    }
    return true;
}

void SegmentedCurve::BuildIntegralCache()
{
    // Reads the coefficients as the plain cubic, so it has to run before they are divided. A flat
    // segment of value 2 and length 0.5 adds 1 to the next start.
    integralCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const TwoSegmentCurve::Segment& s = segments[i];
        const float delta = endTimes[i] - SegmentStart(i);
        integralCache[i + 1]
            = integralCache[i] + delta * (s.d + delta * (s.c / 2.0f + delta * (s.b / 3.0f + delta * s.a / 4.0f)));
    }
}

void SegmentedCurve::Integrate()
{
    BuildIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        TwoSegmentCurve::Segment& s = segments[i];
        // One factor of u is left out of the stored polynomial; EvaluateIntegral multiplies it
        // back in.
        s = {s.a / 4.0f, s.b / 3.0f, s.c / 2.0f, s.d};
    }
}

void SegmentedCurve::DoubleIntegrate()
{
    BuildIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        TwoSegmentCurve::Segment& s = segments[i];
        // Here u squared is left out: a constant 2 is stored as 1, and at u = 0.5 gives 0.25,
        // which is 2 * 0.5 * 0.5 / 2.
        s = {s.a / 20.0f, s.b / 12.0f, s.c / 6.0f, s.d / 2.0f};
    }
    doubleIntegralCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float delta = std::max(endTimes[i] - SegmentStart(i), 0.0f);
        // The middle term carries the integral already reached at the segment's start across its
        // whole length.
        doubleIntegralCache[i + 1]
            = doubleIntegralCache[i] + delta * integralCache[i] + delta * delta * segments[i].Evaluate(delta);
    }
}

int SegmentedCurve::FindSegment(float t, float& u) const
{
    for (int i = 0; i < segmentCount; ++i)
    {
        // A t equal to an end time belongs to the earlier segment, at its full length.
        if (t <= endTimes[i])
        {
            u = t - SegmentStart(i);
            return i;
        }
    }
    // Past the last end the value stays the one at that end (a constant 1.0 here would put every
    // such particle at a made-up place).
    const int last = segmentCount - 1;
    u = endTimes[last] - SegmentStart(last);
    return last;
}

float SegmentedCurve::EvaluateIntegral(float t) const
{
    float u = 0.0f;
    const int i = FindSegment(t, u);
    return integralCache[i] + u * segments[i].Evaluate(u);
}

float SegmentedCurve::EvaluateDoubleIntegral(float t) const
{
    float u = 0.0f;
    const int i = FindSegment(t, u);
    return doubleIntegralCache[i] + u * integralCache[i] + u * u * segments[i].Evaluate(u);
}
