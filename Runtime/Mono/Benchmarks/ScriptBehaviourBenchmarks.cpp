// A script behaviour's Update pass beside the same pass over native behaviours, and a coroutine
// resumed once per yield through the delayed-call queue.

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/Benchmarks/BridgeBenchmarkEnvironment.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace BridgeBenchmarks
{
// The empty body leaves only the cost of reaching a script's Update, which is what the pass
// measures.
struct EmptyUpdate : MonoBehaviourBase
{
    void Update();
};
RADIR_MANAGED_TYPE(EmptyUpdate);

// Never finishes and always yields null.
struct Forever : managed::Object
{
    int32_t steps;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(Forever);

void EmptyUpdate::Update() { }

bool Forever::MoveNext()
{
    // The counter gives each resume a small visible effect, and returning true keeps the coroutine
    // from ending however many iterations run.
    ++steps;
    return true;
}

// A null current value asks to be resumed on the next frame, so one step of the frame counter
// brings one resume.
managed::Object* Forever::get_Current()
{
    return nullptr;
}

void Forever::Reset() { }

RADIR_MANAGED_CLASS(EmptyUpdate, MonoBehaviourBase, "", "EmptyUpdate")
{
    RADIR_METHOD(Update);
}

RADIR_MANAGED_CLASS(Forever, managed::Object, "BridgeBenchmarks", "Forever")
{
    RADIR_FIELD(steps);
    // The coroutine code drives the object as an enumerator, so the class must declare the
    // interface as well as the methods that fulfil it.
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

const managed::ImageDefinition kScriptImage
    = managed::MakeImageDefinition<EmptyUpdate, Forever>("BridgeScripts.dll");
// The comma expression adds the image as a side effect of initialising the constant, before main
// runs and so before a benchmark can start the environment. It must stay below kScriptImage, since
// variables in one file are initialised in order.
[[maybe_unused]] const bool kScriptImageAdded = (AddBridgeBenchmarkImage(kScriptImage), true);
} // namespace BridgeBenchmarks

namespace
{
// Shared by the native and the script pass, so that their times compare directly.
constexpr int kBehaviourCount = 10000;

// The native pass's behaviour: one update node and a counter.
class NativeUpdateBehaviour : public Behaviour
{
public:
    NativeUpdateBehaviour()
        : Behaviour(kMemBaseObject, kCreateObjectDefault)
    {
    }
    void Update() override { ++counter; }
    // Joins the same manager that the script behaviours are updated by, so both benchmarks time
    // the same Update call.
    void AddToManager() override { GetBehaviourManager()->AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }

    int32_t counter = 0;

private:
    // The node carries a pointer to its owner, so the behaviour must stay at one address and leave
    // the manager before it is deleted.
    BehaviourListNode m_Node {this};
};

void BM_NativeBehaviourUpdatePass(benchmark::State& state)
{
    StartBridgeBenchmarks();
    std::vector<NativeUpdateBehaviour*> behaviours;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        behaviours.push_back(new NativeUpdateBehaviour());
        // These behaviours have no game object to activate them, so they are enabled by hand.
        behaviours.back()->UpdateEnabledState(true);
    }
    for (auto _ : state)
        GetBehaviourManager()->Update();
    // Counts behaviours and not passes: 50 iterations report 500,000 items.
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    for (NativeUpdateBehaviour* behaviour : behaviours)
    {
        // Disabling comes before deletion so that the manager's list keeps no node inside freed
        // memory, which a later pass would visit.
        behaviour->UpdateEnabledState(false);
        delete behaviour;
    }
}
BENCHMARK(BM_NativeBehaviourUpdatePass)->Unit(benchmark::kMicrosecond);

// 10,000 script components with an empty Update on 10,000 active game objects; one pass.
void BM_ScriptBehaviourUpdatePass(benchmark::State& state)
{
    StartBridgeBenchmarks();
    ScriptingClassPtr klass = managed::ClassOf<BridgeBenchmarks::EmptyUpdate>();
    std::vector<Radir::GameObject*> objects;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        Radir::GameObject* gameObject = CreateGameObject("bench", "Transform", nullptr);
        CoreString error;
        // An error marks the run as skipped, so the timed loop does not execute, but the function
        // carries on and still destroys the objects at the end.
        if (AddComponent(*gameObject, MonoBehaviour::kClassID, klass, &error) == nullptr)
            state.SkipWithError(error.c_str());
        objects.push_back(gameObject);
    }
    // The first pass runs each Start.
    GetBehaviourManager()->Update();
    for (auto _ : state)
        GetBehaviourManager()->Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    // The objects are destroyed so that their behaviours do not add to the passes of benchmarks
    // that run later in this process.
    for (Radir::GameObject* gameObject : objects)
        DestroyObjectWithChecks(gameObject, true);
}
BENCHMARK(BM_ScriptBehaviourUpdatePass)->Unit(benchmark::kMicrosecond);

int s_BenchFrame = 0;
// The three clocks stand still at 0.0 and only the frame number moves, so the frame count alone
// decides when a call falls due.
const DelayedCallTimeSource kBenchTimeSource = {
    [] { return 0.0; },
    [] { return 0.0; },
    [] { return 0.0; },
    [] { return s_BenchFrame; },
};

// One yield of null resumed per iteration: the queue's pass, MoveNext, Current and the next
// scheduling.
void BM_CoroutineResumePerYield(benchmark::State& state)
{
    StartBridgeBenchmarks();
    // The queue is a local placed in the global manager slot, where the coroutine code finds it.
    // It must be taken out of the slot again before this function returns.
    DelayedCallManager delayed(kMemBaseObject, kCreateObjectDefault);
    SetGameManager(kDelayedCallManagerSlot, &delayed);
    SetDelayedCallTimeSource(&kBenchTimeSource);
    Radir::GameObject* gameObject = CreateGameObject("coroutine", "Transform", nullptr);
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(
        *gameObject, MonoBehaviour::kClassID, managed::ClassOf<BridgeBenchmarks::EmptyUpdate>(), &error));
    auto* enumerator = static_cast<BridgeBenchmarks::Forever*>(
        managed::Heap::AllocateObject(managed::ClassOf<BridgeBenchmarks::Forever>()));
    // The null test comes first because CreateCoroutine is given a reference to the behaviour.
    if (behaviour == nullptr || CreateCoroutine(*behaviour, enumerator, nullptr) == nullptr)
        state.SkipWithError("no coroutine");
    for (auto _ : state)
    {
        // The frame has to advance before the update; a call scheduled for the next frame would
        // otherwise not be due and the iteration would time an idle queue.
        ++s_BenchFrame;
        delayed.Update(kRunDynamicFrameRate);
    }
    state.SetItemsProcessed(state.iterations());
    // The object goes first, while the queue and time source are still installed, so that stopping
    // its coroutine can use them. The remaining calls are then cleared, and both globals are reset
    // before the local queue is destroyed.
    DestroyObjectWithChecks(gameObject, true);
    delayed.ClearAll();
    SetDelayedCallTimeSource(nullptr);
    SetGameManager(kDelayedCallManagerSlot, nullptr);
}
BENCHMARK(BM_CoroutineResumePerYield);
} // namespace
