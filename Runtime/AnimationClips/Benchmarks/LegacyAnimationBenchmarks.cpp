// One legacy Animation sampling 100 position curves with 1, 4 and 32 active states beside
// evaluating the same curves once each; and the curve-key string hash beside libelf's elf_hash on
// ASCII paths (where both must agree: signed bytes make 0x80 and up differ).
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>

#if RADIR_BENCHMARK_WITH_LIBELF
#include <libelf.h>
#endif

#include <string>
#include <vector>

namespace
{
// Times legacy sampling against the bare cost of its curve evaluations, and one string hash
// against another. The two sampling benchmarks share one static LegacyBenchScene: the first sets
// state flags, weights and times and lets the component sample, while the second reads the clips'
// curves directly and ignores the states. The hash benchmarks need no scene and work on the list
// from CurvePaths.
constexpr int kLegacyBenchCurves = 100;

// An Animation over 100 bones with 32 legacy clips, each moving every bone.
struct LegacyBenchScene
{
    Animation* animation = nullptr;
    std::vector<AnimationClip*> clips;

    // Order matters here: bones first, then the component, then each clip with its curves before
    // OnAfterLoad, and the states last, once every clip is in m_Animations.
    LegacyBenchScene()
    {
        StartAnimationBenchmarkEngine();
        Radir::GameObject* root = CreateGameObject("Root", "Transform", nullptr);
        for (int i = 0; i < kLegacyBenchCurves; ++i)
        {
            const std::string name = "Bone" + std::to_string(i);
            // Bones are direct children of the root, so the bare name, such as Bone7, is the whole
            // path that a curve has to carry.
            CreateGameObject(name.c_str(), "Transform", nullptr)->GetTransform()->SetParent(root->GetTransform());
        }
        CoreString error;
        animation = static_cast<Animation*>(AddComponent(*root, Animation::kClassID, nullptr, &error));
        // The benchmarks index up to 32 clips and states, so kMaxActiveStates must not be less
        // than that.
        for (int c = 0; c < Animation::kMaxActiveStates; ++c)
        {
            auto* clip = static_cast<AnimationClip*>(
                Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            // Counting from 100 keeps every name at three digits, so alphabetical order equals
            // index order; Clip2 and Clip10 would swap.
            clip->SetName(("Clip" + std::to_string(100 + c)).c_str());
            clip->m_Legacy = true;
            clip->m_WrapMode = kWrapLoop;
            for (int i = 0; i < kLegacyBenchCurves; ++i)
            {
                Vector3Curve curve;
                curve.path = ("Bone" + std::to_string(i)).c_str();
                // Five keys at 0, 0.25, 0.5, 0.75 and 1. The values differ by clip and bone: clip
                // 3 moves Bone7 from (3, 7, 0) to (7, 7, 0).
                for (int k = 0; k <= 4; ++k)
                    curve.curve.AddKey(KeyframeTpl<Vector3f>(float(k) * 0.25f, Vector3f(float(c + k), float(i), 0)));
                clip->m_PositionCurves.push_back(curve);
            }
            clip->OnAfterLoad(kAwakeNewObject);
            clips.push_back(clip);
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        }
        animation->BuildAnimationStates();
    }

    // The first `count` states play at equal weight; the rest are off.
    void Activate(int count)
    {
        // Visits every state, not just the first count, so that states left on by an earlier run
        // with a larger count are switched off again.
        for (int i = 0; i < animation->GetStateCount(); ++i)
        {
            AnimationState& state = *animation->GetStateAtIndex(i);
            state.SetFlag(AnimationState::kEnabled, i < count);
            state.weight = i < count ? 1.0f : 0.0f;
        }
    }
};

LegacyBenchScene& LegacyScene()
{
    static LegacyBenchScene scene;
    return scene;
}

void BM_LegacySample(benchmark::State& state)
{
    LegacyBenchScene& scene = LegacyScene();
    const int active = int(state.range(0));
    scene.Activate(active);
    float time = 0.0f;
    for (auto _ : state)
    {
        // Climbs by 0.01 and restarts at 0 once past 0.9, so the time stays inside the keys' range
        // of 0 to 1 and never reaches a wrap or a clamp.
        time = time > 0.9f ? 0.0f : time + 0.01f;
        // The loop runs no time update, so the sample time is written straight into each active
        // state.
        for (int i = 0; i < active; ++i)
            scene.animation->GetStateAtIndex(i)->wrappedTime = time;
        scene.animation->SampleAnimation();
    }
    // Items are bones, not evaluations: with 32 active states an iteration evaluates 3,200 curves
    // but still counts 100. The peer below counts the same way, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * kLegacyBenchCurves);
}
BENCHMARK(BM_LegacySample)->Arg(1)->Arg(4)->Arg(32);

// The floor: each curve the sample reads, evaluated once, nothing blended or written.
void BM_LegacyCurvesEvaluatedOnce(benchmark::State& state)
{
    LegacyBenchScene& scene = LegacyScene();
    const int active = int(state.range(0));
    float time = 0.0f;
    for (auto _ : state)
    {
        time = time > 0.9f ? 0.0f : time + 0.01f;
        Vector3f sum;
        for (int c = 0; c < active; ++c)
        {
            for (Vector3Curve& curve : scene.clips[size_t(c)]->m_PositionCurves)
                sum = sum + curve.curve.EvaluateClamp(time);
        }
        // Uses the sum, so that the compiler cannot drop the evaluations.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLegacyBenchCurves);
}
BENCHMARK(BM_LegacyCurvesEvaluatedOnce)->Arg(1)->Arg(4)->Arg(32);

// Gives 1,000 distinct paths; i = 7 yields Root/Spine/Arm7/Hand/Finger2.
std::vector<std::string> CurvePaths()
{
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; ++i)
        paths.push_back("Root/Spine/Arm" + std::to_string(i) + "/Hand/Finger" + std::to_string(i % 5));
    return paths;
}

void BM_LegacyCurveKeyHash(benchmark::State& state)
{
    const std::vector<std::string> paths = CurvePaths();
    for (auto _ : state)
    {
        uint32_t mix = 0;
        for (const std::string& path : paths)
            mix ^= ElfStringHash(path.c_str());
        benchmark::DoNotOptimize(mix);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}
BENCHMARK(BM_LegacyCurveKeyHash);

#if RADIR_BENCHMARK_WITH_LIBELF
void BM_LibelfElfHash(benchmark::State& state)
{
    const std::vector<std::string> paths = CurvePaths();
    // Compares both hashes on every path before timing starts. A mismatch marks the benchmark as
    // failed and returns without entering the loop, since times for two different functions would
    // mean nothing.
    for (const std::string& path : paths)
    {
        if (elf_hash(path.c_str()) != ElfStringHash(path.c_str()))
        {
            state.SkipWithError(("hashes differ for " + path).c_str());
            return;
        }
    }
    for (auto _ : state)
    {
        unsigned long mix = 0;
        for (const std::string& path : paths)
            mix ^= elf_hash(path.c_str());
        benchmark::DoNotOptimize(mix);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}
BENCHMARK(BM_LibelfElfHash);
#endif
} // namespace
