// The cost of the animation script calls over the native operations they wrap: Animator.SetTrigger
// by name through its internal call (managed self check, UTF-16 to UTF-8, CRC-32, the playable's
// parameter lookup) beside the direct Animator::SetTrigger by id and by a C string's hash; and the
// script walk Animation.GetStateAtIndex over 32 states beside reading the native state array.
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/Animator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace ScriptBindingCallBench
{
// Times script-facing animation calls and their native counterparts on the same objects.
// TriggerScene serves the three SetTrigger benchmarks and StateScene the two state walks; each is
// a static built on first use, with scripting started before any managed wrapper or string is
// made. Each scene keeps both the native component and its managed wrapper, so a pair of
// benchmarks differs only in the route taken. The script benchmarks check their result after the
// loop, outside the measured time.
constexpr int kStates = 32;

// One Animator on a controller whose parameters are the float "Speed" and the trigger "Jump".
struct TriggerScene
{
    // Builds from the inside out: controller constant, controller, game object, Animator, and
    // finally the managed side. The Animator gets its controller before Rebind, and the wrapper is
    // fetched once the native object is ready.
    TriggerScene()
    {
        StartAnimationBenchmarkScripting();
        auto* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
        ControllerConstant* constant = CreateOneStateControllerConstant(allocator, 1, 2, 3);
        ValueArrayConstant* parameters = CreateValueArrayConstant(kLastType, 2, allocator);
        // IDs come from the same StringToHash that the benchmarks use, so a lookup of Jump by name
        // or by id ends at this second entry.
        parameters->m_ValueArray[0] = ValueConstant {uint32_t(Animator::StringToHash("Speed")), 0, kFloatType, 0};
        parameters->m_ValueArray[1] = ValueConstant {uint32_t(Animator::StringToHash("Jump")), 0, kTriggerType, 0};
        // Replaces the parameter list of the one-state constant with this one.
        constant->m_Values.Set(parameters);
        // Made after both entries are filled in, since the value array is created from their
        // types.
        constant->m_DefaultValues.Set(CreateValueArray(*parameters, allocator));
        controller->SetControllerConstant(constant, 0);
        controller->OnAfterLoad(kAwakeFromFileLoad);
        root = CreateGameObject("Triggered", "Transform", nullptr);
        CoreString error;
        animator = static_cast<Animator*>(AddComponent(*root, Animator::kClassID, nullptr, &error));
        animator->SetRuntimeAnimatorController(controller);
        animator->Rebind();
        script = reinterpret_cast<RadirEngine::Animator*>(GetManagedWrapper(animator));
        jump = managed::String::NewFromUTF8("Jump");
        // The string is held only through a raw pointer in native memory. The pinned handle keeps
        // the collector from freeing or moving it while the loop passes that pointer again and
        // again.
        pin = ScriptingGCHandleNewPinned(reinterpret_cast<ScriptingObjectPtr>(jump));
    }

    // True only if the parameter was found and is set. A failed lookup gives false whatever value
    // holds, so a wrong name or type cannot pass as a set trigger.
    bool Triggered() const
    {
        bool value = false;
        return animator->GetBool(Animator::StringToHash("Jump"), value) == kParameterDone && value;
    }

    Radir::GameObject* root = nullptr;
    Animator* animator = nullptr;
    RadirEngine::Animator* script = nullptr;
    managed::String* jump = nullptr;
    uint32_t pin = 0;
};

// One scene for all three trigger benchmarks. Their loops never step the animator, so after the
// first call they are setting a trigger that is already set.
TriggerScene& Scene()
{
    static TriggerScene scene;
    return scene;
}

void BM_SetTriggerByNameThroughTheInternalCall(benchmark::State& state)
{
    TriggerScene& scene = Scene();
    for (auto _ : state)
        scene.script->SetTrigger(scene.jump);
    // A call that gave up early would look fast, so the run is reported as an error unless the
    // trigger really ended up set.
    if (!scene.Triggered())
        state.SkipWithError("the trigger was not set");
}
BENCHMARK(BM_SetTriggerByNameThroughTheInternalCall);

void BM_SetTriggerDirectById(benchmark::State& state)
{
    TriggerScene& scene = Scene();
    // Hashed once before the loop, which leaves only the lookup and the write in the measured
    // time.
    const int32_t id = Animator::StringToHash("Jump");
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.animator->SetTrigger(id));
}
BENCHMARK(BM_SetTriggerDirectById);

void BM_SetTriggerDirectByHashedName(benchmark::State& state)
{
    TriggerScene& scene = Scene();
    const char* name = "Jump";
    // Hides the pointer's value from the compiler, which could otherwise work out the hash of the
    // literal at compile time and leave nothing to measure.
    benchmark::DoNotOptimize(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.animator->SetTrigger(Animator::StringToHash(name)));
}
BENCHMARK(BM_SetTriggerDirectByHashedName);

// A legacy Animation with 32 clips, its states built.
struct StateScene
{
    // The clips carry no curves, because the walks only fetch states and never sample them.
    // BuildAnimationStates runs after all 32 are added, so indices 0 to 31 are there for both
    // benchmarks.
    StateScene()
    {
        StartAnimationBenchmarkScripting();
        root = CreateGameObject("Walker", "Transform", nullptr);
        CoreString error;
        animation = static_cast<Animation*>(AddComponent(*root, Animation::kClassID, nullptr, &error));
        for (int i = 0; i < kStates; ++i)
        {
            auto* clip = static_cast<AnimationClip*>(
                Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            clip->SetName(("Clip" + std::to_string(i)).c_str());
            clip->m_Legacy = true;
            clip->OnAfterLoad(kAwakeNewObject);
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        }
        animation->BuildAnimationStates();
        script = reinterpret_cast<RadirEngine::Animation*>(GetManagedWrapper(animation));
    }

    Radir::GameObject* root = nullptr;
    Animation* animation = nullptr;
    RadirEngine::Animation* script = nullptr;
};

StateScene& States()
{
    static StateScene scene;
    return scene;
}

void BM_GetStateAtIndexOver32States(benchmark::State& state)
{
    StateScene& scene = States();
    for (auto _ : state)
    {
        for (int i = 0; i < kStates; ++i)
            benchmark::DoNotOptimize(scene.script->GetStateAtIndex(i));
    }
    // Checks the count and the last wrapper, index 31: a walk that stopped short or returned
    // wrappers with no native state behind them is reported as an error.
    if (scene.script->GetStateCount() != kStates || scene.script->GetStateAtIndex(kStates - 1)->m_Ptr == nullptr)
        state.SkipWithError("the states were not wrapped");
    // Counts states, so the rate is per GetStateAtIndex call and not per walk of 32.
    state.SetItemsProcessed(state.iterations() * kStates);
}
BENCHMARK(BM_GetStateAtIndexOver32States);

void BM_ReadStateArrayOf32States(benchmark::State& state)
{
    StateScene& scene = States();
    for (auto _ : state)
    {
        // Sits inside the timed loop although the scene has already built the states, so the
        // figure includes one such repeat call for every 32 reads.
        scene.animation->BuildAnimationStates();
        const dynamic_array<AnimationState*>& states = scene.animation->GetStates();
        // Each pointer is handed to DoNotOptimize, or the compiler could remove the reads as
        // unused.
        for (int i = 0; i < kStates; ++i)
            benchmark::DoNotOptimize(states[size_t(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kStates);
}
BENCHMARK(BM_ReadStateArrayOf32States);
} // namespace ScriptBindingCallBench
