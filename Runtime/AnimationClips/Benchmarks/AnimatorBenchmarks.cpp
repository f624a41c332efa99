// Whole Animator frames: 1, 100 and 1,000 Animators, each playing a controller's clip of 50
// curves onto 15 child transforms, run through both stage callbacks as the director calls them;
// beside the 33.3 ms frame budget and a floor of the same count of cubic Hermite evaluations
// plus a copy of each Animator's value store, timed in the same iteration (the ratio). Counts the
// system allocations of steady frames.
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// A namespace of its own: the benchmark sources share one unity translation unit.
namespace AnimatorFrameBench
{
constexpr uint32_t kPositionChildren = 10; // 3 curves each
constexpr uint32_t kRotationChildren = 5; // 4 curves each
constexpr uint32_t kCurves = kPositionChildren * 3 + kRotationChildren * 4;
static_assert(kCurves == 50);
constexpr uint32_t kSamples = 61; // one second at 60 samples per second
constexpr double kFrame = 1.0 / 30.0;
constexpr double kFrameBudgetMs = 33.3;

float SampleValue(uint32_t curve, uint32_t sample)
{
    // Rotation curves hold a slow turn about z, positions a drift per curve.
    if (curve >= kPositionChildren * 3)
    {
        const uint32_t lane = (curve - kPositionChildren * 3) % 4;
        const float half = 0.01f * float(sample);
        return lane == 2 ? std::sin(half) : lane == 3 ? std::cos(half) : 0.0f;
    }
    return float(curve) + 0.01f * float(sample * (curve % 7 + 1));
}

std::string ChildName(uint32_t child)
{
    return "Part" + std::to_string(child);
}

AnimationClip& FiftyCurveClip()
{
    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    animrt::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
    DenseClip& dense = muscle->m_Clip->m_DenseClip;
    float* samples = blob::NewElements<float>(allocator, kCurves * kSamples);
    for (uint32_t s = 0; s < kSamples; ++s)
    {
        for (uint32_t c = 0; c < kCurves; ++c)
            samples[s * kCurves + c] = SampleValue(c, s);
    }
    dense.m_SampleArray.Set(samples, kCurves * kSamples);
    dense.m_FrameCount = int32_t(kSamples);
    dense.m_CurveCount = kCurves;
    dense.m_SampleRate = 60.0f;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    clip->SetMuscleClip(muscle, 1);
    for (uint32_t child = 0; child < kPositionChildren + kRotationChildren; ++child)
    {
        GenericBinding binding;
        binding.path = AnimationNameHash(ChildName(child).c_str());
        binding.attribute = child < kPositionChildren ? GenericBinding::kBindTransformPosition
                                                      : GenericBinding::kBindTransformRotation;
        binding.classID = 4;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    }
    return *clip;
}

AnimatorController& ControllerOf(AnimationClip& clip)
{
    auto* controller = static_cast<AnimatorController*>(
        Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    controller->SetControllerConstant(CreateOneStateControllerConstant(allocator, 1, 2, 3), 0);
    controller->OnAfterLoad(kAwakeFromFileLoad);
    return *controller;
}

// `count` Animators on roots of their own, all playing one controller, in one stage list.
struct AnimatorCrowd
{
    explicit AnimatorCrowd(int count)
        : entries(kMemTempAlloc)
    {
        StartAnimationBenchmarkScripting();
        static AnimatorController& controller = ControllerOf(FiftyCurveClip());
        for (int i = 0; i < count; ++i)
        {
            Radir::GameObject* root = CreateGameObject("Crowd", "Transform", nullptr);
            for (uint32_t child = 0; child < kPositionChildren + kRotationChildren; ++child)
            {
                Radir::GameObject* part = CreateGameObject(ChildName(child).c_str(), "Transform", nullptr);
                part->GetTransform()->SetParent(root->GetTransform());
            }
            CoreString error;
            auto* animator = static_cast<Animator*>(AddComponent(*root, Animator::kClassID, nullptr, &error));
            animator->SetRuntimeAnimatorController(&controller);
            animator->Rebind();
            animators.push_back(animator);
        }
        binding = DirectorBinding::Create();
        for (Animator* animator : animators)
            entries.push_back(DirectorStageEntry {binding, animator, -1, animator->GetRootPlayable(), 0});
    }
    ~AnimatorCrowd()
    {
        for (Animator* animator : animators)
            DestroyObjectWithChecks(&animator->GetGameObject(), true);
        binding->Release();
    }

    // One frame as the director runs it: the binding advanced, the controllers stepped by its walk,
    // then the prepare and process stages.
    void Frame()
    {
        binding->AdvanceTime(kFrame);
        for (Animator* animator : animators)
            animator->GetOwnControllerPlayable()->PrepareFrame(binding->GetFrameInfo());
        Animator::PrepareStage(entries);
        Animator::ProcessStage(entries);
    }

    std::vector<Animator*> animators;
    DirectorBinding* binding = nullptr;
    dynamic_array<DirectorStageEntry> entries;
};

// Floor: per Animator the cubic Hermite segment of each of its 50 curves at the frame's time, then
// a copy of its value store.
struct HermiteFloor
{
    struct Segment
    {
        float p0, m0, p1, m1;
    };

    explicit HermiteFloor(size_t animators)
        : count(animators)
        , segments(size_t(kCurves) * (kSamples - 1))
        , sampled(kCurves * animators)
        , stores(kCurves * animators)
    {
        for (uint32_t s = 0; s + 1 < kSamples; ++s)
        {
            for (uint32_t c = 0; c < kCurves; ++c)
            {
                const float p0 = SampleValue(c, s), p1 = SampleValue(c, s + 1);
                segments[s * kCurves + c] = Segment {p0, p1 - p0, p1, p1 - p0};
            }
        }
    }

    void Frame()
    {
        time = std::fmod(time + kFrame, 1.0);
        const float position = float(time) * float(kSamples - 1);
        const uint32_t s = uint32_t(position);
        const float t = position - float(s), t2 = t * t, t3 = t2 * t;
        const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        const Segment* row = &segments[size_t(s) * kCurves];
        for (size_t a = 0; a < count; ++a)
        {
            float* out = &sampled[a * kCurves];
            for (uint32_t c = 0; c < kCurves; ++c)
                out[c] = h00 * row[c].p0 + h10 * row[c].m0 + h01 * row[c].p1 + h11 * row[c].m1;
            std::memcpy(&stores[a * kCurves], out, kCurves * sizeof(float));
        }
        benchmark::DoNotOptimize(stores.data());
        benchmark::ClobberMemory();
    }

    size_t count;
    std::vector<Segment> segments;
    std::vector<float> sampled, stores;
    double time = 0.0;
};

// The Animators' frame beside the Hermite floor for as many Animators, both in each iteration
// (the floor many times over, so that its time reads); the ratio is the frame's time over it.
// Both by the wall clock: the frame hands work to the job workers, and a floor timed by thread
// processor time would not stretch as the frame does when the machine is loaded.
void BM_AnimatorFrame50Curves(benchmark::State& state)
{
    AnimatorCrowd crowd(int(state.range(0)));
    HermiteFloor floor(size_t(state.range(0)));
    constexpr int kFloorRepeats = 20;
    for (int warm = 0; warm < 3; ++warm)
        crowd.Frame();
    const Transform& part = crowd.animators[0]->GetGameObject().GetTransform()->GetChild(0);
    if (!crowd.animators[0]->IsReady() || part.GetLocalPosition().x == 0.0f)
        state.SkipWithError("the Animators do not move their parts");
    const long before = CountedSystemAllocations();
    int64_t frames = 0;
    double animators = 0.0;
    double hermite = 0.0;
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::WallSeconds();
        crowd.Frame();
        const double middle = BenchmarkClocks::WallSeconds();
        for (int i = 0; i < kFloorRepeats; ++i)
            floor.Frame();
        hermite += (BenchmarkClocks::WallSeconds() - middle) / kFloorRepeats;
        animators += middle - start;
        state.SetIterationTime(middle - start);
        ++frames;
    }
    const double perAnimator = double(frames) * double(state.range(0));
    state.counters["systemAllocationsPerFrame"] = double(CountedSystemAllocations() - before) / double(frames);
    state.counters["budgetMs"] = kFrameBudgetMs;
    state.counters["us_per_animator"] = animators / perAnimator * 1e6;
    state.counters["hermite_floor_us_per_animator"] = hermite / perAnimator * 1e6;
    state.counters["ratio"] = hermite > 0.0 ? animators / hermite : 0.0;
    state.counters["goal_ratio"] = 8.0;
    state.SetItemsProcessed(state.iterations() * state.range(0) * int64_t(kCurves));
}
BENCHMARK(BM_AnimatorFrame50Curves)->Arg(1)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HermiteAndCopyFloor50Curves(benchmark::State& state)
{
    HermiteFloor floor(size_t(state.range(0)));
    for (auto _ : state)
        floor.Frame();
    state.counters["budgetMs"] = kFrameBudgetMs;
    state.SetItemsProcessed(state.iterations() * state.range(0) * int64_t(kCurves));
}
BENCHMARK(BM_HermiteAndCopyFloor50Curves)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace AnimatorFrameBench
