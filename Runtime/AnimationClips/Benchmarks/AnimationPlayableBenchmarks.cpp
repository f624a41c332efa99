// One clip playable evaluating a dense clip of 200 float curves over 1,000 frames, beside a plain
// cubic Hermite loop over the same curves plus a copy of the value store; and 1,000 bound
// transforms written from a value store and flushed, beside the transform's own position setter.
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kCurves = 200;
// The last sample closes the second: 61 samples bound 60 intervals.
constexpr uint32_t kSamples = 61; // one second at 60 samples per second
constexpr int kFrames = 1000;
constexpr int kTransforms = 1000;

// A straight line for each curve, starting at the curve's index and rising by 0.01 to 0.07 per
// sample. Curve 8 has a step of 0.02 (8 % 7 + 1 = 2), so its sample 10 is 8.2.
float SampleValue(uint32_t curve, uint32_t sample)
{
    return float(curve) + 0.01f * float(sample * (curve % 7 + 1));
}

// Everything one clip playable needs to be evaluated without an Animator. The record and the
// context point at other members, so the scene must stay where it was built; ClipScene keeps it in
// a static.
struct ClipBenchScene
{
    // Declared first, so it exists before the constructor body allocates from it and is destroyed
    // after the other members.
    animrt::memory::AnimRuntimeAllocator allocator {kMemAnimation};
    AnimationClip* clip = nullptr;
    // The record below points into this vector, so it must not be resized once the record is
    // filled.
    std::vector<int16_t> floatCurves;
    AnimationSetClip record {};
    ValueArrayConstant* constant = nullptr;
    ValueArray* defaults = nullptr;
    PlayableEvaluationOutput* output = nullptr;
    AvatarFrameInput frame;
    HumanPoseMask mask = FullHumanPoseMask();
    PlayableEvaluationContext context {};
    AnimationClipPlayable* playable = nullptr;

    ClipBenchScene()
    {
        StartAnimationBenchmarkEngine();
        clip = static_cast<AnimationClip*>(
            Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animrt::memory::ChainedAllocator& clipAllocator = clip->GetMuscleClipAllocator();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clipAllocator);
        DenseClip& dense = muscle->m_Clip->m_DenseClip;
        // Taken from the clip's own allocator, like the muscle clip that refers to it.
        auto* samples = static_cast<float*>(clipAllocator.Allocate(kCurves * kSamples * sizeof(float), 4));
        for (uint32_t s = 0; s < kSamples; ++s)
        {
            // All curves of one sample lie side by side: curve 3 of sample 2 is at index 2 * 200 +
            // 3 = 403.
            for (uint32_t c = 0; c < kCurves; ++c)
                samples[s * kCurves + c] = SampleValue(c, s);
        }
        dense.m_SampleArray.Set(samples, kCurves * kSamples);
        dense.m_FrameCount = int32_t(kSamples);
        dense.m_CurveCount = kCurves;
        dense.m_SampleRate = 60.0f;
        // Agrees with the samples: 60 intervals at 60 per second end at 1.0.
        muscle->m_StopTime = 1.0f;
        // The benchmark's frames run to 999 / 60, about 16.7 seconds, far past the stop time, so
        // the clip has to loop.
        muscle->m_LoopTime = true;
        clip->SetMuscleClip(muscle, 1);

        floatCurves.resize(kCurves);
        // A one-to-one map: clip curve c goes to float value c.
        for (uint32_t c = 0; c < kCurves; ++c)
            floatCurves[c] = int16_t(c);
        record.clip = clip;
        record.usedCurveCount = int32_t(kCurves);
        record.floatCurves = floatCurves.data();
        constant = CreateValueArrayConstant(kFloatType, kCurves, allocator);
        defaults = CreateValueArray(*constant, allocator);
        output = CreateNodeOutput(*constant, false, false, true, allocator);
        context.valueConstant = constant;
        context.defaultValues = defaults;
        context.clipBindings = &record;
        context.clipBindingCount = 1;
        context.gravityWeightIndex = -1;
        context.clipValueParameter = 4;
        playable = AnimationClipPlayable::Construct(allocator);
        playable->SetClip(clip);
        // Comes last, because binding is given both the clip and the filled context.
        BindTree(*playable, context);
    }
};

ClipBenchScene& ClipScene()
{
    static ClipBenchScene scene;
    return scene;
}

// Each iteration evaluates 1,000 consecutive frames, so the reported items are curve evaluations,
// 200,000 per iteration.
void BM_ClipPlayable200Curves(benchmark::State& state)
{
    ClipBenchScene& scene = ClipScene();
    const PlayableEvaluationInput input {&scene.frame, 0, &scene.mask, nullptr};
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Time is computed from the frame index rather than summed, so no rounding error
            // builds up. Frame 90 asks for 1.5 seconds, half a second into the clip's second loop.
            scene.playable->SetTime(double(frame) / 60.0);
            // Evaluate takes the address of an output pointer; a local copy keeps scene.output
            // itself from being changed.
            PlayableEvaluationOutput* target = scene.output;
            scene.playable->Evaluate(scene.context, input, &target);
        }
        benchmark::DoNotOptimize(scene.output->values->m_FloatValues[0]);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * int64_t(kCurves));
}
BENCHMARK(BM_ClipPlayable200Curves)->Unit(benchmark::kMicrosecond);

// Peer: per frame the cubic Hermite segment of every curve, then a copy of the value store.
void BM_HermiteLoopAndCopy200Curves(benchmark::State& state)
{
    struct Segment
    {
        // Start value, start tangent, end value and end tangent, with tangents measured per
        // segment rather than per second.
        float p0, m0, p1, m1;
    };
    // 60 segments for each of 200 curves, laid out like the clip's samples with one row of curves
    // per segment.
    std::vector<Segment> segments(size_t(kCurves) * (kSamples - 1));
    for (uint32_t s = 0; s + 1 < kSamples; ++s)
    {
        for (uint32_t c = 0; c < kCurves; ++c)
        {
            const float p0 = SampleValue(c, s), p1 = SampleValue(c, s + 1);
            // Both tangents equal the rise over the segment, so the cubic gives the straight line
            // between the two samples.
            segments[s * kCurves + c] = Segment {p0, p1 - p0, p1, p1 - p0};
        }
    }
    std::vector<float> sampled(kCurves), store(kCurves);
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Position in segments, wrapped each second: frame 90 gives 30 / 60 * 60 = 30. The
            // largest is 59, so the row index stays within the 60 segments.
            const float time = float(frame % 60) / 60.0f * float(kSamples - 1);
            const uint32_t s = uint32_t(time);
            const float t = time - float(s), t2 = t * t, t3 = t2 * t;
            // The four Hermite weights depend only on t, so they are computed once per frame for
            // all curves. At t = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
            const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
            const Segment* row = &segments[size_t(s) * kCurves];
            for (uint32_t c = 0; c < kCurves; ++c)
                sampled[c] = h00 * row[c].p0 + h10 * row[c].m0 + h01 * row[c].p1 + h11 * row[c].m1;
            // A second buffer, so that the copy is a real pass over memory as the benchmark's
            // description asks.
            std::memcpy(store.data(), sampled.data(), kCurves * sizeof(float));
        }
        benchmark::DoNotOptimize(store[0]);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * int64_t(kCurves));
}
BENCHMARK(BM_HermiteLoopAndCopy200Curves)->Unit(benchmark::kMicrosecond);

// A root with 1,000 children and the bindings that write to them, with the binding set filled in
// by hand instead of built from a clip.
struct TransformBenchScene
{
    animrt::memory::AnimRuntimeAllocator allocator {kMemAnimation};
    Transform* root = nullptr;
    std::vector<Transform*> transforms;
    std::vector<TransformBinding> channels;
    AnimationSetBindings set {};
    AvatarConstant* avatar = nullptr;
    ControllerBindings* bindings = nullptr;
    ValueArray* values = nullptr;

    TransformBenchScene()
    {
        StartAnimationBenchmarkEngine();
        root = CreateGameObject("Root", "Transform", nullptr)->GetTransform();
        for (int i = 0; i < kTransforms; ++i)
        {
            const std::string name = "Bone" + std::to_string(i);
            Radir::GameObject* bone = CreateGameObject(name.c_str(), "Transform", nullptr);
            bone->GetTransform()->SetParent(root);
            transforms.push_back(bone->GetTransform());
            // Channel i names bone i by the hash of its path, which for a direct child of the root
            // is just its name.
            channels.push_back(TransformBinding {AnimationNameHash(name.c_str()), 1});
        }
        AnimationSet* animationSet = CreateAnimationSet(0, 1, 0, allocator);
        // One position value for each bone.
        animationSet->valueConstant = CreateValueArrayConstant(kPositionType, kTransforms, allocator);
        set.transformCount = channels.size();
        // Points into the vector's storage, so no channel may be added after this.
        set.transformBindings = channels.data();
        // Equal to the channel count, so no channel lies at or beyond this index.
        set.firstConstantTransform = channels.size();
        set.animationSet = animationSet;
        avatar = CreateDefaultAvatarConstant(allocator);
        bindings = CreateControllerBindings(set, *root, *avatar, nullptr, false, allocator);
        // Laid out by the constant that the controller bindings made, so the store matches what
        // WriteTransformValues is given with it.
        values = CreateValueArray(*bindings->valueBindings->valueConstant, allocator);
    }
};

// Both transform benchmarks move the same 1,000 bones, so the hierarchy is the same on each side
// of the comparison.
TransformBenchScene& TransformScene()
{
    static TransformBenchScene scene;
    return scene;
}

void BM_WriteBoundTransforms(benchmark::State& state)
{
    TransformBenchScene& scene = TransformScene();
    float x = 0.0f;
    for (auto _ : state)
    {
        // Changes x every iteration, so the positions written differ from those the bones already
        // hold.
        x += 1.0f;
        // Filling the store is timed too; y holds the index, which gives every bone a position of
        // its own.
        for (int i = 0; i < kTransforms; ++i)
            scene.values->m_PositionValues[uint32_t(i)] = animrt::math::float4(x, float(i), 0, 0);
        WriteTransformValues(*scene.bindings, *scene.values, nullptr);
        // Called once from the root after all values are written, and timed with them, because the
        // setters in the peer include their change notification.
        FlushAnimatedTransformChanges(*scene.root);
        benchmark::DoNotOptimize(scene.transforms[0]->GetLocalPosition());
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
}
BENCHMARK(BM_WriteBoundTransforms)->Unit(benchmark::kMicrosecond);

// Peer: the same positions through the transform's own setter, with its change notification.
void BM_DirectTransformSetters(benchmark::State& state)
{
    TransformBenchScene& scene = TransformScene();
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        // Writes the same x and y as the bound version, one setter call per bone.
        for (int i = 0; i < kTransforms; ++i)
            scene.transforms[size_t(i)]->SetLocalPosition(Vector3f {x, float(i), 0});
        benchmark::DoNotOptimize(scene.transforms[0]->GetLocalPosition());
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
}
BENCHMARK(BM_DirectTransformSetters)->Unit(benchmark::kMicrosecond);
} // namespace
