#pragma once

#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/AnimationCore/MuscleClip/Clip.h"

#include <cmath>
#include <cstdint>

// Samples a Clip's curves. Curve indexes 0 .. S-1 are the streamed curves, then the D dense
// curves, then the constant ones.
//
// The key stream is a run of frames of 32-bit words, ascending in time:
//   time | key count k | k × (curve index | a | b | c | d)
// A key gives its curve's cubic from the frame's time on. A well-formed stream ends with a frame
// later than any sampling time; the reader also stops at the end of the data, which then holds
// the last keys it read.

// S + D + C.
uint32_t GetClipCurveCount(const Clip& clip);

// Whether the runtime can sample the clip without reading or writing outside it: every key of a
// complete streamed frame names a curve below the streamed count, the dense samples hold every
// frame.
// Logs an error naming the fault and returns false at the first one.
bool CheckClipCurves(const Clip& clip);

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, animrt::memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, animrt::memory::Allocator& allocator);
ClipOutput* CreateClipOutput(const Clip& clip, animrt::memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, animrt::memory::Allocator& allocator);

// How many leading curves EvaluateClip writes: all but the trimmed constant ones.
uint32_t GetSampledCurveCount(const Clip& clip, const ClipMemory& memory);
// Every sampled curve at time into output, in curve-index order.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// One curve at time.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex);

// Moves the key reader to time: forward from where it stands, from the first frame for an
// earlier time, not at all for the time it stands at.
void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time);

// std::modf to the bit, without its library call where |x| is below 2^23: there truncation through
// an int is exact, the difference too, and both parts take x's sign (a zero part as well).
inline float SplitWhole(float x, float& whole)
{
    if (!(std::fabs(x) < 8388608.0f))
        return std::modf(x, &whole);
    whole = std::copysign(float(int32_t(x)), x);
    return std::copysign(x - whole, x);
}

// The two dense frames around time and the fraction between them.
struct DenseClipFrames
{
    int32_t frame0;
    int32_t frame1;
    float fraction;
};
DenseClipFrames SampleDenseClipFrames(const DenseClip& dense, float time);
