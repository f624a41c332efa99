// Binding 1,000 float curves over a 1,000-transform hierarchy beside a plain hash-map lookup of the
// same path hashes, and the rebind that follows one clip change: the set rebuilt from the clip and
// every curve bound again.
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kBindingBenchTransforms = 1000;

// Bones "Bone<i>" under one root; curves drive each bone's local position x.
struct BindingBenchScene
{
    std::vector<std::pair<uint32_t, Transform*>> byPath; // sorted by path hash
    // In creation order: entry i belongs to "Bone<i>", unlike byPath, which is sorted.
    std::vector<GenericBinding> bindings;
    AnimationClip* clip = nullptr;

    BindingBenchScene()
    {
        // Must come first, as the objects created below need their classes registered.
        StartAnimationBenchmarkEngine();
        Radir::GameObject* root = CreateGameObject("Root", "Transform", nullptr);
        AnimationBindingCache& cache = *GetAnimationBindingCache();
        for (int i = 0; i < kBindingBenchTransforms; ++i)
        {
            const std::string name = "Bone" + std::to_string(i);
            Radir::GameObject* bone = CreateGameObject(name.c_str(), "Transform", nullptr);
            bone->GetTransform()->SetParent(root->GetTransform());
            byPath.emplace_back(AnimationNameHash(name.c_str()), bone->GetTransform());
            bindings.push_back(CreateGenericBinding(cache, name.c_str(), 4, 0, "m_LocalPosition.x", false));
        }
        // Pairs compare by hash first, which is the order the binary search in Find relies on.
        std::sort(byPath.begin(), byPath.end());
        clip = static_cast<AnimationClip*>(
            Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(clip->GetMuscleClipAllocator());
        // One dense curve for each binding added below. No samples are set, since these benchmarks
        // bind the clip but do not evaluate it.
        muscle->m_Clip->m_DenseClip.m_CurveCount = kBindingBenchTransforms;
        clip->SetMuscleClip(muscle, 1);
        // Each binding is copied, so the class set on the copy leaves the scene's own list, which
        // BindAll uses, as it was.
        for (GenericBinding binding : bindings)
        {
            binding.classID = 212; // a property curve: one curve each
            clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        }
    }

    // Binary search by path hash. The null pointer in the key makes the search land on the first
    // entry with that hash; the hash is then compared again, because lower_bound also stops at the
    // next larger one. Gives nullptr when no bone has the path.
    Transform* Find(uint32_t path) const
    {
        const auto at
            = std::lower_bound(byPath.begin(), byPath.end(), std::make_pair(path, static_cast<Transform*>(nullptr)));
        return at != byPath.end() && at->first == path ? at->second : nullptr;
    }

    // Binds each curve to the transform its path names and returns how many succeeded. Results are
    // written by index, so `bound` must already hold at least as many entries as `bindings`.
    int BindAll(std::vector<GenericBoundCurve>& bound) const
    {
        AnimationBindingCache& cache = *GetAnimationBindingCache();
        int valid = 0;
        for (size_t i = 0; i < bindings.size(); ++i)
        {
            Transform* target = Find(bindings[i].path);
            // The null test comes first, so a missing transform is never dereferenced and simply
            // adds 0. A result of -1 counts as not bound.
            valid += target != nullptr && BindGenericBinding(cache, bindings[i], *target, bound[i]) != -1;
        }
        return valid;
    }
};

// Built on the first call and then shared by all three benchmarks. Each calls it before its timed
// loop, so creating the 1,000 bones is not measured.
BindingBenchScene& Scene()
{
    static BindingBenchScene scene;
    return scene;
}

void BM_BindCurves(benchmark::State& state)
{
    const BindingBenchScene& scene = Scene();
    // Sized once outside the loop, so the timing leaves out this vector's allocation.
    std::vector<GenericBoundCurve> bound(scene.bindings.size());
    int valid = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(valid = scene.BindAll(bound));
    // Shows that the work was really done: the count is 1,000 when every curve found its transform
    // and was bound.
    state.counters["bound"] = valid;
    state.SetItemsProcessed(state.iterations() * int64_t(scene.bindings.size()));
}
BENCHMARK(BM_BindCurves)->Unit(benchmark::kMicrosecond);

// Peer: the same path hashes looked up in a standard hash map, binding nothing.
void BM_UnorderedMapPathLookup(benchmark::State& state)
{
    const BindingBenchScene& scene = Scene();
    // Filled before timing starts, so only the lookups are measured.
    std::unordered_map<uint32_t, Transform*> map(scene.byPath.begin(), scene.byPath.end());
    for (auto _ : state)
    {
        int found = 0;
        for (const GenericBinding& binding : scene.bindings)
            found += map.find(binding.path) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.bindings.size()));
}
BENCHMARK(BM_UnorderedMapPathLookup)->Unit(benchmark::kMicrosecond);

// Times the whole path after a change: rename the clip, build the set, bind all curves, destroy
// the set.
void BM_RebindAfterClipChange(benchmark::State& state)
{
    BindingBenchScene& scene = Scene();
    animrt::memory::AnimRuntimeAllocator allocator(kMemAnimation);
    std::vector<GenericBoundCurve> bound(scene.bindings.size());
    int change = 0;
    for (auto _ : state)
    {
        // The names alternate "b", "a", "b" and so on, so each iteration gives the clip a
        // different name from the one before.
        scene.clip->SetName((change++ & 1) != 0 ? "a" : "b"); // sends "OnDidModifyMotion"
        // BindAll works from the scene's own bindings and does not read this set; the two steps
        // are timed together as the cost of one rebind.
        AnimationSetBindings* set = CreateClipOnlyAnimationSetBindings(&scene.clip, 1, allocator);
        benchmark::DoNotOptimize(scene.BindAll(bound));
        // Released in the same iteration with the allocator that made it, so memory does not grow
        // with the iteration count.
        DestroyAnimationSetBindings(set, allocator);
    }
}
BENCHMARK(BM_RebindAfterClipChange)->Unit(benchmark::kMicrosecond);
} // namespace
