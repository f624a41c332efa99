// Sampling 200 streamed curves over 1,000 forward frames and across a rewind, beside a plain
// per-curve Hermite loop over the same keys (binary search of each curve's key list, then the
// Hermite basis); and a four-input mix of 500 values beside a plain weighted sum over the same
// floats and a memcpy of the store.
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using animrt::math::float4;
using animrt::memory::ChainedAllocator;

constexpr uint32_t kSampledCurves = 200;
// At 1/60 s per frame, 1,000 frames cover times 0 to 16.65 s.
constexpr int kForwardFrames = 1000;
constexpr float kFrameStep = 1.0f / 60.0f;
constexpr float kKeyStep = 0.1f; // each curve keyed ten times a second, curves staggered

// One cubic segment of one curve: value(t) = a·u³ + b·u² + c·u + d, u = t - start.
struct Segment
{
    // start is an absolute time in seconds, while u restarts at zero in every segment, so d is the
    // value and c the slope at the segment's start.
    float start, a, b, c, d;
};

// The same curves twice: as a clip's key stream and as per-curve Hermite keys.
struct SampledCurves
{
    // Must stay the first member: the initializer of clip below already allocates from it, and
    // BuildStream later takes the stream words from it too.
    ChainedAllocator allocator;
    Clip* clip = blob::NewRecord<Clip>(allocator);
    // Hermite peer: per curve, key times, values and in/out slopes.
    struct HermiteCurve
    {
        // Parallel arrays with one entry per key. inSlopes[k] belongs to the segment that ends at
        // key k, outSlopes[k] to the one that starts there.
        std::vector<float> times, values, inSlopes, outSlopes;
    };
    std::vector<HermiteCurve> hermite = std::vector<HermiteCurve>(kSampledCurves);

    SampledCurves()
    {
        // 1000 / 60 + 1 is about 17.67 s, a second past the last sampled time. With keys 0.1 s
        // apart, every sampled time therefore still has a later key on each curve, and the Hermite
        // loop interpolates instead of holding its last value.
        const float end = kForwardFrames * kFrameStep + 1.0f;
        std::vector<std::vector<Segment>> curves(kSampledCurves);
        for (uint32_t curve = 0; curve < kSampledCurves; ++curve)
        {
            // Curve-specific shapes; keys staggered so that frames hold few keys each.
            const float offset = kKeyStep * float(curve % 10) / 10.0f;
            // Every curve gets a key at time 0, so no sample falls before a first key. These 200
            // equal starts become one large opening frame in the stream.
            curves[curve].push_back({0.0f, 0.0f, 0.0f, 1.0f, float(curve)});
            // Curve 3 has offset 0.03 and so gets keys at 0.13, 0.23 and so on. Curves with the
            // same curve % 10 repeat the same additions and reach identical floats, which lets
            // BuildStream group them by exact equality: 200 curves over 10 offsets make 20 keys
            // per frame.
            for (float t = offset + kKeyStep; t < end; t += kKeyStep)
                curves[curve].push_back({t, 0.01f * float(curve % 7), -0.1f, std::sin(t), std::cos(t + float(curve))});
        }
        BuildStream(curves, end);
        BuildHermite(curves);
    }

    // Turns the per-curve segments into one time-ordered word stream. Each frame is a time, a key
    // count and then five words per key (curve index, a, b, c, d), so a frame of 20 keys takes 2 +
    // 20 * 5 = 102 words. The closing frame, at about 17,667 s, holds a single key of zeros.
    void BuildStream(const std::vector<std::vector<Segment>>& curves, float end)
    {
        struct Entry
        {
            uint32_t curve;
            Segment segment;
        };
        std::vector<Entry> entries;
        for (uint32_t curve = 0; curve < kSampledCurves; ++curve)
        {
            for (const Segment& segment : curves[curve])
                entries.push_back({curve, segment});
        }
        // The grouping below compares only neighbours, so equal starts must be adjacent. Entries
        // were appended curve by curve, and a stable sort keeps that curve order inside each
        // frame.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.segment.start < y.segment.start; });
        std::vector<uint32_t> words;
        for (size_t i = 0; i < entries.size();)
        {
            // j runs to the end of the entries that share this start, so j - i is the frame's key
            // count, known before any key is written.
            size_t j = i;
            while (j < entries.size() && entries[j].segment.start == entries[i].segment.start)
                ++j;
            // The float's bits are stored unchanged. A numeric conversion to an integer would turn
            // 0.1 into 0.
            words.push_back(std::bit_cast<uint32_t>(entries[i].segment.start));
            words.push_back(uint32_t(j - i));
            // This loop moves i up to j, which is why the outer loop has no increment of its own.
            for (; i < j; ++i)
            {
                const Segment& s = entries[i].segment;
                for (uint32_t word : {entries[i].curve, std::bit_cast<uint32_t>(s.a), std::bit_cast<uint32_t>(s.b),
                         std::bit_cast<uint32_t>(s.c), std::bit_cast<uint32_t>(s.d)})
                    words.push_back(word);
            }
        }
        // The late frame that ends a stream.
        for (uint32_t word : {std::bit_cast<uint32_t>(end * 1000.0f), 1u, 0u, 0u, 0u, 0u, 0u})
            words.push_back(word);
        // The local vector dies with this call, so the words are copied into memory from the
        // allocator that also holds the clip record.
        uint32_t* stored = blob::NewElements<uint32_t>(allocator, uint32_t(words.size()));
        std::copy(words.begin(), words.end(), stored);
        clip->m_StreamedClip.data.Set(stored, uint32_t(words.size()));
        // Must cover every curve index written into the keys, here 0 to 199.
        clip->m_StreamedClip.curveCount = kSampledCurves;
    }

    // Keys at the segment starts: the segment's value and slope leave each key, the previous
    // segment's end slope arrives at it.
    void BuildHermite(const std::vector<std::vector<Segment>>& curves)
    {
        for (uint32_t curve = 0; curve < kSampledCurves; ++curve)
        {
            const std::vector<Segment>& segments = curves[curve];
            HermiteCurve& h = hermite[curve];
            for (size_t k = 0; k < segments.size(); ++k)
            {
                const Segment& s = segments[k];
                h.times.push_back(s.start);
                h.values.push_back(s.d);
                h.outSlopes.push_back(s.c);
                // The first key has no segment before it. Its own slope fills the slot only to
                // keep the four arrays equally long: EvaluateHermite reads inSlopes at k + 1, so
                // entry 0 is never used.
                if (k == 0)
                    h.inSlopes.push_back(s.c);
                else
                {
                    const Segment& p = segments[k - 1];
                    const float u = s.start - p.start;
                    // The derivative of the previous cubic at its far end. For curve 1, with a =
                    // 0.01, b = -0.1 and a span of 0.1, it is 0.0003 - 0.02 + c, or c - 0.0197.
                    h.inSlopes.push_back(3 * p.a * u * u + 2 * p.b * u + p.c);
                }
            }
        }
    }
};

// Built on the first call and then shared by the four sampling benchmarks. They call it ahead of
// their timed loops, so building the curves is not measured.
SampledCurves& Curves()
{
    static SampledCurves curves;
    return curves;
}

// The peer: per curve, find the segment and evaluate the Hermite basis.
float EvaluateHermite(const SampledCurves::HermiteCurve& h, float time)
{
    // The curve must have at least one key, since count - 1 would wrap for an empty list.
    const size_t count = h.times.size();
    // Finds the first key later than time, so a time exactly on a key belongs to the segment
    // starting there. With keys at 0, 0.13 and 0.23, time 0.2 gives 2, and the next line makes
    // that segment 1.
    size_t k = size_t(std::upper_bound(h.times.begin(), h.times.end(), time) - h.times.begin());
    // A time before the first key yields 0, which must not be decremented because size_t would
    // wrap.
    k = k == 0 ? 0 : k - 1;
    // At or past the last key there is no right-hand key, so the last value is held.
    if (k + 1 >= count)
        return h.values[count - 1];
    const float dt = h.times[k + 1] - h.times[k];
    const float s = (time - h.times[k]) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per second while s runs from 0 to 1, hence the factor dt. At s = 0 only values[k]
    // has a weight, at s = 1 only values[k + 1]; at s = 0.5 the four weights are 0.5, 0.125, 0.5
    // and -0.125.
    return (2 * s3 - 3 * s2 + 1) * h.values[k] + (s3 - 2 * s2 + s) * dt * h.outSlopes[k] + (-2 * s3 + 3 * s2) * h.values[k + 1]
        + (s3 - s2) * dt * h.inSlopes[k + 1];
}

void BM_EvaluateClipForward(benchmark::State& state)
{
    SampledCurves& curves = Curves();
    ChainedAllocator scratch;
    ClipOutput* output = CreateClipOutput(*curves.clip, scratch);
    for (auto _ : state)
    {
        // Fresh memory for each pass, so that frame 0 does not follow frame 999 of the pass before
        // and bring a rewind into the forward timing. Creating it is part of the measured time.
        ClipMemory* memory = CreateClipMemory(*curves.clip, kSampledCurves, scratch);
        for (int frame = 0; frame < kForwardFrames; ++frame)
            EvaluateClip(*curves.clip, float(frame) * kFrameStep, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values[kSampledCurves - 1]);
    }
    // One item is one curve at one frame: 200,000 per iteration, counted the same way in the
    // Hermite peer.
    state.SetItemsProcessed(state.iterations() * kForwardFrames * kSampledCurves);
}
BENCHMARK(BM_EvaluateClipForward)->Unit(benchmark::kMicrosecond);

void BM_HermitePeerForward(benchmark::State& state)
{
    SampledCurves& curves = Curves();
    std::vector<float> output(kSampledCurves);
    for (auto _ : state)
    {
        for (int frame = 0; frame < kForwardFrames; ++frame)
        {
            const float time = float(frame) * kFrameStep;
            for (uint32_t curve = 0; curve < kSampledCurves; ++curve)
                output[curve] = EvaluateHermite(curves.hermite[curve], time);
        }
        benchmark::DoNotOptimize(output.back());
    }
    state.SetItemsProcessed(state.iterations() * kForwardFrames * kSampledCurves);
}
BENCHMARK(BM_HermitePeerForward)->Unit(benchmark::kMicrosecond);

// Sampling at the end and then one frame earlier: the reader restarts and reads every key again.
void BM_EvaluateClipRewind(benchmark::State& state)
{
    SampledCurves& curves = Curves();
    ChainedAllocator scratch;
    ClipOutput* output = CreateClipOutput(*curves.clip, scratch);
    // Created once, unlike in the forward benchmark: the read position has to survive from one
    // call to the next for the second call to be a step back.
    ClipMemory* memory = CreateClipMemory(*curves.clip, kSampledCurves, scratch);
    const float end = float(kForwardFrames) * kFrameStep;
    for (auto _ : state)
    {
        // The order matters: the later time comes first, so the second call goes backwards, and
        // the next iteration steps forward by one frame again.
        EvaluateClip(*curves.clip, end, *memory, *output);
        EvaluateClip(*curves.clip, end - kFrameStep, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values[0]);
    }
}
BENCHMARK(BM_EvaluateClipRewind)->Unit(benchmark::kMicrosecond);

void BM_HermitePeerRewind(benchmark::State& state)
{
    SampledCurves& curves = Curves();
    std::vector<float> output(kSampledCurves);
    const float end = float(kForwardFrames) * kFrameStep;
    for (auto _ : state)
    {
        // The same two times as the clip version. The binary search keeps no state between calls,
        // so going backwards needs no restart here.
        for (float time : {end, end - kFrameStep})
        {
            for (uint32_t curve = 0; curve < kSampledCurves; ++curve)
                output[curve] = EvaluateHermite(curves.hermite[curve], time);
        }
        benchmark::DoNotOptimize(output[0]);
    }
}
BENCHMARK(BM_HermitePeerRewind)->Unit(benchmark::kMicrosecond);

// 500 values: 125 each of floats, positions, rotations and scales; four inputs, every element set.
constexpr uint32_t kKindCount = 125;
constexpr int kMixInputs = 4;
// The weights sum to 0.85, which leaves 0.15 for the default values.
constexpr float kMixWeights[kMixInputs] = {0.1f, 0.2f, 0.3f, 0.25f};

// Everything the mix and the copy benchmark work on, allocated from one allocator that lives as
// long as the struct.
struct MixStores
{
    ChainedAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    ValueArray* inputs[kMixInputs] = {};
    ValueArrayMask* inputMask = nullptr;
    ValueArray* defaults = nullptr;
    ValueArray* output = nullptr;
    ValueArrayMask* outputMask = nullptr;
    ValueArrayWeight* weights = nullptr;

    MixStores()
    {
        constant = CreateValueArrayConstant(kFloatType, 4 * kKindCount, allocator);
        const uint32_t kinds[] = {kFloatType, kPositionType, kQuaternionType, kScaleType};
        // Splits the 500 indices into four runs of 125, each numbered from zero within its kind: i
        // = 260 gives kinds[2], the quaternions, at index 10.
        for (uint32_t i = 0; i < 4 * kKindCount; ++i)
            constant->m_ValueArray[i] = ValueConstant {i, 0, kinds[i / kKindCount], i % kKindCount};
        for (int k = 0; k < kMixInputs; ++k)
        {
            // Must come after the constant is filled in, as the constant is all that describes the
            // store's layout to this call.
            inputs[k] = CreateValueArray(*constant, allocator);
            for (uint32_t i = 0; i < kKindCount; ++i)
            {
                // Differs by input and element: k = 2 and i = 50 give 3.5.
                const float v = float(k + 1) + float(i) * 0.01f;
                inputs[k]->m_FloatValues[i] = v;
                inputs[k]->m_PositionValues[i] = float4(v, -v, v, 0);
                inputs[k]->m_QuaternionValues[i] = float4(0.1f * v, 0, 0, 1);
                inputs[k]->m_ScaleValues[i] = float4(v, v, v, 1);
            }
        }
        inputMask = CreateValueArrayMask(*constant, allocator);
        // With every element set, all four inputs take part in each of the 500 values.
        SetValueMask(*inputMask, true);
        defaults = CreateValueArray(*constant, allocator);
        output = CreateValueArray(*constant, allocator);
        outputMask = CreateValueArrayMask(*constant, allocator);
        weights = CreateValueArrayWeight(*constant, allocator);
    }
};

void BM_ValueArrayMixFourInputs(benchmark::State& state)
{
    MixStores stores;
    for (auto _ : state)
    {
        // The output mask outlives the iteration, so it is cleared to make each pass a new mix and
        // not a continuation of the last.
        ClearValueMask(*stores.outputMask);
        for (int k = 0; k < kMixInputs; ++k)
            ValueArrayBlendAccumulate(*stores.output, *stores.weights, *stores.outputMask, *stores.inputs[k], *stores.inputMask, kMixWeights[k]);
        // Runs once after all inputs, when the accumulated weights are final; the defaults enter
        // only here.
        ValueArrayBlendComplete(*stores.output, *stores.outputMask, *stores.weights, stores.defaults);
        benchmark::DoNotOptimize(stores.output->m_QuaternionValues[0]);
    }
    state.SetItemsProcessed(state.iterations() * 4 * kKindCount);
}
BENCHMARK(BM_ValueArrayMixFourInputs);

// The peer: the same floats as flat arrays, a weighted sum and the default's share, no masks.
void BM_PlainWeightedSumPeer(benchmark::State& state)
{
    // 125 * (1 + 12) = 1,625 floats: one per float value and four for each position, rotation and
    // scale.
    constexpr size_t floats = kKindCount * (1 + 4 * 3);
    std::vector<std::vector<float>> inputs(kMixInputs, std::vector<float>(floats));
    for (int k = 0; k < kMixInputs; ++k)
    {
        for (size_t i = 0; i < floats; ++i)
            inputs[k][i] = float(k + 1) + float(i) * 0.001f;
    }
    std::vector<float> defaults(floats, 1.0f);
    std::vector<float> output(floats);
    float total = 0.0f;
    for (float w : kMixWeights)
        total += w;
    for (auto _ : state)
    {
        // The loops below only add, so the previous iteration's sums have to go first.
        std::fill(output.begin(), output.end(), 0.0f);
        for (int k = 0; k < kMixInputs; ++k)
        {
            for (size_t i = 0; i < floats; ++i)
                output[i] += kMixWeights[k] * inputs[k][i];
        }
        // Element 0 sums to 0.1 + 0.4 + 0.9 + 1.0 = 2.4, and the default adds 0.15 * 1 for a
        // result of 2.55.
        for (size_t i = 0; i < floats; ++i)
            output[i] += (1.0f - total) * defaults[i];
        benchmark::DoNotOptimize(output.data());
    }
    // Counts 500 values and not 1,625 floats, so that the rate can be compared with the masked
    // mix.
    state.SetItemsProcessed(state.iterations() * 4 * kKindCount);
}
BENCHMARK(BM_PlainWeightedSumPeer);

// The floor: copying one input store's arrays.
void BM_MemcpyValueStore(benchmark::State& state)
{
    // The same stores as in the mix, so the copied arrays have the sizes the mix writes.
    MixStores stores;
    const ValueArray& from = *stores.inputs[0];
    ValueArray& to = *stores.output;
    for (auto _ : state)
    {
        std::memcpy(to.m_FloatValues.begin(), from.m_FloatValues.begin(), kKindCount * sizeof(float));
        std::memcpy(to.m_PositionValues.begin(), from.m_PositionValues.begin(), kKindCount * sizeof(float4));
        std::memcpy(to.m_QuaternionValues.begin(), from.m_QuaternionValues.begin(), kKindCount * sizeof(float4));
        std::memcpy(to.m_ScaleValues.begin(), from.m_ScaleValues.begin(), kKindCount * sizeof(float4));
        benchmark::DoNotOptimize(to.m_ScaleValues.begin());
    }
    state.SetItemsProcessed(state.iterations() * 4 * kKindCount);
}
BENCHMARK(BM_MemcpyValueStore);
} // namespace
