#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

namespace
{
// A script-sized behaviour: one update node, a counter and one reference to clone and remap.
class BenchBehaviour : public Behaviour
{
    RADIR_OBJECT_CLASS(BenchBehaviour, Behaviour, 311)

public:
    BenchBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode)
        , m_Node(this)
    {
    }

    void Update() override { ++counter; }
    void AddToManager() override { GetBehaviourManager()->AddBehaviour(m_Node, executionOrder); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(counter, "counter");
        TransferObjectPointer(transfer, reference, "reference", 0);
    }

    int32_t counter = 0;
    int executionOrder = 0;
    Object* reference = nullptr;

private:
    BehaviourListNode m_Node;
};
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(BenchBehaviour)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchBehaviour)

namespace
{
void StartObjectModel()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RunStartupCallbacks();
    CreateBehaviourManagers();
}

// 10,000 registered behaviours in four execution orders; one pass of the update manager.
void BM_BehaviourUpdatePass(benchmark::State& state)
{
    StartObjectModel();
    constexpr int kCount = 10000;
    std::vector<BenchBehaviour*> behaviours;
    for (int i = 0; i < kCount; ++i)
    {
        void* memory
            = MallocLabeled(sizeof(BenchBehaviour), alignof(BenchBehaviour), kMemBaseObject, 0, __FILE__, __LINE__);
        BenchBehaviour* behaviour = new (memory) BenchBehaviour(kMemBaseObject, kCreateObjectDefault);
        behaviour->executionOrder = i % 4 - 1;
        behaviour->UpdateEnabledState(true);
        behaviours.push_back(behaviour);
    }
    for (auto _ : state)
        GetBehaviourManager()->Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    for (BenchBehaviour* behaviour : behaviours)
        Object::DeleteAfterCleanup(behaviour);
}
BENCHMARK(BM_BehaviourUpdatePass)->Unit(benchmark::kMicrosecond);

// Cloning needs the real game object classes under their ids; another benchmark of this program
// may have put stand-ins there first.
bool RegisterCloneClasses()
{
    StartObjectModel();
    Radir::GameObject::RegisterClass();
    Transform::RegisterClass();
    BenchBehaviour::RegisterClass();
    Object::BuildClassRegistry();
    static bool initialized = false;
    if (!initialized)
    {
        Radir::GameObject::InitializeClass();
        initialized = true;
    }
    const ClassRegistryEntry* transform = Object::GetClassInfo(Transform::kClassID);
    return transform != nullptr && std::strcmp(transform->name, "Transform") == 0
        && transform->size == int(sizeof(Transform));
}

template<class T> T& Create()
{
    return *static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// A 100-object hierarchy, three children per node, each game object with a Transform and a
// behaviour that references the root's Transform.
Radir::GameObject& BuildHierarchy()
{
    std::vector<Transform*> transforms;
    for (int i = 0; i < 100; ++i)
    {
        Radir::GameObject& gameObject = Create<Radir::GameObject>();
        gameObject.Reset();
        gameObject.SetName("Node");
        Transform& transform = Create<Transform>();
        transform.Reset();
        gameObject.AttachComponent(transform);
        BenchBehaviour& behaviour = Create<BenchBehaviour>();
        gameObject.AttachComponent(behaviour);
        behaviour.reference = transforms.empty() ? &transform : transforms.front();
        if (i > 0)
            transform.SetParent(transforms[size_t((i - 1) / 3)], kSetParentKeepLocalPose);
        transforms.push_back(&transform);
    }
    Radir::GameObject& root = transforms.front()->GetGameObject();
    root.Activate();
    return root;
}

void BM_InstantiateHierarchy(benchmark::State& state)
{
    if (!RegisterCloneClasses())
    {
        state.SkipWithError("class 4 is not the engine's Transform in this run; filter for this benchmark alone");
        return;
    }
    Radir::GameObject& source = BuildHierarchy();
    for (auto _ : state)
    {
        Object* clone = InstantiateObject(&source, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        DestroyGameObjectHierarchy(*static_cast<Radir::GameObject*>(clone));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    DestroyGameObjectHierarchy(source);
}
BENCHMARK(BM_InstantiateHierarchy)->Unit(benchmark::kMicrosecond);
} // namespace
