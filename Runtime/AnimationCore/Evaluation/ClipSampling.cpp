/*
 * Samples a clip at a time into one flat run of floats: cubics for the streamed curves,
 * interpolation between two stored frames for the dense ones, plain copies for the constants. Only
 * the streamed part has state. SeekStreamedClip advances the reader in ClipMemory and leaves each
 * curve's current cubic in the cache, which EvaluateClip and EvaluateClipCurve then evaluate, so a
 * memory must be used with the clip it was created for. CheckClipCurves belongs before sampling,
 * because the dense paths index their samples without bounds checks.
 */
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;

namespace
{
constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;

// Arithmetic on this type works per lane. Its natural alignment is 16 bytes, which a row of
// samples need not have, so values go in and out through memcpy.
typedef float Lanes __attribute__((vector_size(16)));

float WordAsFloat(uint32_t word)
{
    return std::bit_cast<float>(word);
}

// Horner form of the segment's cubic. With time 2, a 0, b 1, c 3, d 5, sampling at 4 gives u = 2
// and 5 + 2 * (3 + 2 * 1) = 15.
float Cubic(const StreamedCurveCache& cache, float time)
{
    const float u = time - cache.time;
    return cache.d + u * (cache.c + u * (cache.b + u * cache.a));
}

// Samples are stored frame by frame, one value per dense curve in each row: with 3 curves, curve 1
// of frame 2 is sample 7. The index is widened before multiplying so that it does not wrap at 32
// bits.
float DenseValue(const DenseClip& dense, const DenseClipFrames& frames, uint32_t curve)
{
    const float p = dense.m_SampleArray[size_t(frames.frame0) * dense.m_CurveCount + curve];
    const float q = dense.m_SampleArray[size_t(frames.frame1) * dense.m_CurveCount + curve];
    return p + frames.fraction * (q - p);
}

// The result is false on every call, so that a check can log and fail in one return statement.
bool ReportDamagedClip(const char* fault, uint64_t value)
{
    char message[256];
    std::snprintf(message, sizeof(message), "The animation clip holds damaged curve data: %s %llu. Its curves are ignored.", fault,
        static_cast<unsigned long long>(value));
    RADIR_LOG_ERROR(message);
    return false;
}

// Walks the complete frames as the reader does (it stops at a frame cut short, as here).
bool CheckKeyStream(const StreamedClip& streamed)
{
    const uint64_t wordCount = streamed.data.count;
    // The reader keeps its place as a signed 32-bit byte offset.
    if (wordCount * 4 > uint64_t(std::numeric_limits<int32_t>::max()))
        return ReportDamagedClip("the key stream is too long at words", wordCount);
    uint64_t at = 0;
    while (wordCount - at >= kFrameHeaderWords)
    {
        const uint64_t keyCount = streamed.data[at + 1];
        // Counts how many whole keys still fit. A frame that claims more ends the walk without an
        // error, since the reader will not enter it either.
        if ((wordCount - at - kFrameHeaderWords) / kKeyWords < keyCount)
            break;
        at += kFrameHeaderWords;
        for (uint64_t k = 0; k < keyCount; ++k, at += kKeyWords)
        {
            if (streamed.data[at] >= streamed.curveCount)
                return ReportDamagedClip("a key names streamed curve", streamed.data[at]);
        }
    }
    return true;
}
} // namespace

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.count;
}

bool CheckClipCurves(const Clip& clip)
{
    if (!CheckKeyStream(clip.m_StreamedClip))
        return false;
    const DenseClip& dense = clip.m_DenseClip;
    // Without dense curves the frame count and samples are never read, so they may hold anything.
    if (dense.m_CurveCount != 0)
    {
        // With no frame the last frame index would be -1 and sampling would read before the array.
        // A negative count is logged as its unsigned 32-bit value.
        if (dense.m_FrameCount < 1)
            return ReportDamagedClip("the dense curves have frame count", uint64_t(uint32_t(dense.m_FrameCount)));
        // The product is taken in 64 bits, as a wrapped one could pass a sample array that is far
        // too short.
        if (dense.m_SampleArray.count < uint64_t(dense.m_FrameCount) * dense.m_CurveCount)
            return ReportDamagedClip("the dense curves have sample count", dense.m_SampleArray.count);
    }
    return true;
}

// totalCurveCount may leave out trailing constant curves, but must cover the streamed and dense
// ones or the subtraction below wraps. With 10 streamed and 4 dense curves, a total of 17 samples
// 3 constants even if the clip stores 6.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, Allocator& allocator)
{
    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    ClipMemory* memory = AllocateRecord<ClipMemory>(allocator);
    memory->m_Caches = AllocateElements<StreamedCurveCache>(allocator, streamedCount);
    memory->m_CacheCount = streamedCount;
    // Any finite first time is later than this, so the first seek reads forward from the start of
    // the stream.
    memory->m_LastTime = -std::numeric_limits<float>::infinity();
    memory->m_ReadByteOffset = 0;
    memory->m_ConstantCount = totalCurveCount - streamedCount - clip.m_DenseClip.m_CurveCount;
    return memory;
}

// Accepts null. The cache array goes first because its pointer lives in the record.
void DestroyClipMemory(ClipMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (memory->m_Caches != nullptr)
        allocator.Deallocate(memory->m_Caches);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(const Clip& clip, Allocator& allocator)
{
    ClipOutput* output = AllocateRecord<ClipOutput>(allocator);
    output->m_Values = AllocateElements<float>(allocator, GetClipCurveCount(clip));
    return output;
}

void DestroyClipOutput(ClipOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SeekStreamedClip(const Clip& clip, ClipMemory& memory, float time)
{
    // Lets EvaluateClipCurve be called for many curves at one time with a single read of the
    // stream.
    if (time == memory.m_LastTime)
        return;
    // A newer key overwrites its curve's cached cubic, so earlier segments can be recovered only
    // by replaying the stream. Stepping backwards therefore costs a reread of every frame up to
    // the new time.
    if (time < memory.m_LastTime)
    {
        memory.m_LastTime = -std::numeric_limits<float>::infinity();
        memory.m_ReadByteOffset = 0;
    }
    const BlobArray<uint32_t>& words = clip.m_StreamedClip.data;
    const uint32_t* stream = words.begin();
    const uint32_t curveCount = memory.m_CacheCount;
    uint32_t at = uint32_t(memory.m_ReadByteOffset) / 4;
    // Bounded by the data as well as by time, so a stream without its final later frame holds
    // its last keys instead of reading past the clip.
    while (words.count - at >= kFrameHeaderWords && WordAsFloat(stream[at]) <= time)
    {
        const float frameTime = WordAsFloat(stream[at]);
        // The key count is compared by division because multiplying it by the key size could wrap
        // in 32 bits. With 12 words left, 10 follow the header, so 2 keys fit and a count of 3
        // stops the reader at this header.
        const uint32_t keyCount = stream[at + 1];
        if ((words.count - at - kFrameHeaderWords) / kKeyWords < keyCount)
            break;
        at += kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, at += kKeyWords)
        {
            const uint32_t curve = stream[at];
            // An index outside the cache is skipped rather than written, and its words are still
            // stepped over.
            if (curve < curveCount)
                memory.m_Caches[curve] = {frameTime, WordAsFloat(stream[at + 1]), WordAsFloat(stream[at + 2]),
                    WordAsFloat(stream[at + 3]), WordAsFloat(stream[at + 4])};
        }
    }
    memory.m_LastTime = time;
    // Points at a frame header, never into a frame. The byte offset fits because CheckKeyStream
    // refuses longer streams.
    memory.m_ReadByteOffset = int32_t(at * 4);
}

// With begin time 0 and rate 10, time 0.25 is position 2.5: frames 2 and 3, fraction 0.5. Past the
// end both frames are the last one.
DenseClipFrames SampleDenseClipFrames(const DenseClip& dense, float time)
{
    const float position = (time - dense.m_BeginTime) * dense.m_SampleRate;
    float whole = 0.0f;
    const float fraction = SplitWhole(position, whole);
    // Truncated and saturated as the device's conversion does; frame 1 wraps past INT_MAX.
    int32_t n = 0;
    // Converting a float outside the int range is undefined in C++, hence the explicit limits. NaN
    // fails all three tests and leaves n at 0.
    if (whole >= 2147483648.0f)
        n = std::numeric_limits<int32_t>::max();
    else if (whole <= -2147483648.0f)
        n = std::numeric_limits<int32_t>::min();
    else if (whole == whole)
        n = int32_t(whole);
    const int32_t last = dense.m_FrameCount - 1;
    // Added as unsigned because signed overflow is undefined. When it wraps, frame 1 becomes 0,
    // but a position that large has no fractional part, so frame 0 alone decides the value.
    const int32_t next = int32_t(uint32_t(n) + 1u);
    DenseClipFrames frames;
    frames.frame0 = n < 0 ? 0 : (n > last ? last : n);
    // Before the begin time both frames are the first, so its values come out unchanged (within
    // the first sample interval before it, n is 0 and the next frame would be extrapolated).
    frames.frame1 = next > 0 && position >= 0.0f ? (next > last ? last : next) : 0;
    frames.fraction = fraction;
    return frames;
}

uint32_t GetSampledCurveCount(const Clip& clip, const ClipMemory& memory)
{
    // Must match the constant count EvaluateClip uses, or callers would take entries it never
    // wrote for sampled values.
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount
        + std::min(memory.m_ConstantCount, clip.m_ConstantClip.data.count);
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* values = output.m_Values;
    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    // Without streamed curves the reader stays where it is and the caches are not touched.
    if (streamedCount != 0)
    {
        SeekStreamedClip(clip, memory, time);
        const StreamedCurveCache* caches = memory.m_Caches;
        uint32_t i = 0;
        for (; i + 4 <= streamedCount; i += 4)
        {
            values[i] = Cubic(caches[i], time);
            values[i + 1] = Cubic(caches[i + 1], time);
            values[i + 2] = Cubic(caches[i + 2], time);
            values[i + 3] = Cubic(caches[i + 3], time);
        }
        for (; i < streamedCount; ++i)
            values[i] = Cubic(caches[i], time);
    }
    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0)
    {
        const DenseClipFrames frames = SampleDenseClipFrames(dense, time);
        // The two frames' rows in one pass, four curves at a time: each lane computes what the
        // single-curve form does, in the same order.
        const uint32_t count = dense.m_CurveCount;
        const float* samples = dense.m_SampleArray.begin();
        const float* from = samples + size_t(frames.frame0) * count;
        const float* to = samples + size_t(frames.frame1) * count;
        float* denseValues = values + streamedCount;
        const float fraction = frames.fraction;
        const Lanes fractions = {fraction, fraction, fraction, fraction};
        // The three loops share i and together cover each curve once: 15 curves take one step of
        // eight, one of four and three single ones.
        uint32_t i = 0;
        // Eight curves a step: half the loop's own instructions for a clip of tens of curves.
        for (; i + 8 <= count; i += 8)
        {
            Lanes p0, q0, p1, q1;
            std::memcpy(&p0, from + i, sizeof(p0));
            std::memcpy(&q0, to + i, sizeof(q0));
            std::memcpy(&p1, from + i + 4, sizeof(p1));
            std::memcpy(&q1, to + i + 4, sizeof(q1));
            const Lanes r0 = p0 + fractions * (q0 - p0);
            const Lanes r1 = p1 + fractions * (q1 - p1);
            std::memcpy(denseValues + i, &r0, sizeof(r0));
            std::memcpy(denseValues + i + 4, &r1, sizeof(r1));
        }
        for (; i + 4 <= count; i += 4)
        {
            Lanes p, q;
            std::memcpy(&p, from + i, sizeof(p));
            std::memcpy(&q, to + i, sizeof(q));
            const Lanes r = p + fractions * (q - p);
            std::memcpy(denseValues + i, &r, sizeof(r));
        }
        for (; i < count; ++i)
            denseValues[i] = from[i] + fraction * (to[i] - from[i]);
    }
    float* constantValues = values + streamedCount + dense.m_CurveCount;
    // The smaller count wins, so a total larger than the clip's own cannot read past its
    // constants.
    const uint32_t constantCount = std::min(memory.m_ConstantCount, clip.m_ConstantClip.data.count);
    for (uint32_t i = 0; i < constantCount; ++i)
        constantValues[i] = clip.m_ConstantClip.data[i];
}

// The index is reduced store by store: with 10 streamed and 4 dense curves, index 12 is dense
// curve 2 and index 15 is constant 1. It must be below GetClipCurveCount. Only a streamed curve
// moves the reader in memory.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex)
{
    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamedCount)
    {
        SeekStreamedClip(clip, memory, time);
        return Cubic(memory.m_Caches[curveIndex], time);
    }
    const uint32_t denseIndex = curveIndex - streamedCount;
    if (denseIndex < clip.m_DenseClip.m_CurveCount)
        return DenseValue(clip.m_DenseClip, SampleDenseClipFrames(clip.m_DenseClip, time), denseIndex);
    // Constants are read straight from the clip, so those trimmed from EvaluateClip's output are
    // still available here.
    return clip.m_ConstantClip.data[denseIndex - clip.m_DenseClip.m_CurveCount];
}
