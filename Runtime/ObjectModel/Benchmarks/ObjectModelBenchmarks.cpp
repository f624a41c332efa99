/*
 * Times the hot paths of the object model: turning instance ids into pointers, asking whether one
 * class derives from another, and dispatching a message to a component. The benchmarks share one
 * Population, built on first use, which registers three small classes, builds the class and
 * message tables and creates the objects. Cycle then hands one item per iteration to a benchmark's
 * lambda, so a reported time covers a single operation plus the loop step. A standard hash map
 * over the same ids serves as the yardstick.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
// Ids 2 and 4 used here are also the values of kComponentClassID and kTransformClassID. The
// registry holds one class per id, so these classes cannot share a program with other classes
// registered under the same numbers.
class BenchComponent : public EditorExtension
{
    RADIR_OBJECT_CLASS(BenchComponent, EditorExtension, 2)

public:
    BenchComponent(MemoryLabel label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
    {
    }
};

class BenchTransform : public BenchComponent
{
    RADIR_OBJECT_CLASS(BenchTransform, BenchComponent, 4)

public:
    BenchTransform(MemoryLabel label, ObjectCreationMode mode)
        : BenchComponent(label, mode)
    {
    }
};

class BenchRenderer : public BenchComponent
{
    RADIR_OBJECT_CLASS(BenchRenderer, BenchComponent, 25)

public:
    BenchRenderer(MemoryLabel label, ObjectCreationMode mode)
        : BenchComponent(label, mode)
    {
    }
};
} // namespace

// Registration pulls in a missing base first: BenchTransform::RegisterClass looks up id 2 and runs
// BenchComponent::RegisterClass if nothing is there yet.
RADIR_IMPLEMENT_OBJECT_CLASS(BenchComponent)
RADIR_IMPLEMENT_OBJECT_CLASS(BenchTransform)
RADIR_IMPLEMENT_OBJECT_CLASS(BenchRenderer)

namespace
{
int gHandled = 0;
void CountMessage(Object*, int, MessageArgument& argument)
{
    gHandled += argument.value.intValue;
}

// A scene-sized population: objects live in the map and are looked up in a shuffled order, as
// references from serialized data are.
struct Population
{
    static constexpr int kObjectCount = 20000;
    std::vector<Object*> objects;
    std::vector<InstanceID> lookupOrder;
    // Ids of the transforms alone, 10,000 of them, so that the typed and untyped reads visit the
    // same objects in the same order.
    std::vector<InstanceID> transformLookupOrder;
    std::unordered_map<InstanceID, Object*> reference;

    Population()
    {
        RunStartupCallbacks();
        RegisterClassCallbacks(BenchComponent::kClassID, &BenchComponent::RegisterClass);
        RegisterClassCallbacks(BenchTransform::kClassID, &BenchTransform::RegisterClass);
        RegisterClassCallbacks(BenchRenderer::kClassID, &BenchRenderer::RegisterClass);
        // The callbacks above must be recorded before this call, which runs them, and the objects
        // must be created after it, because CreateByClassID returns null for an unregistered
        // class.
        Object::BuildClassRegistry();
        CreateMessageDispatchTable();
        RegisterMessageCallback(BenchTransform::kClassID, kTransformChanged, &CountMessage, kMessageParameterInt);
        BuildMessageDispatchTable();

        for (int i = 0; i < kObjectCount; ++i)
        {
            const int classID = i % 2 == 0 ? BenchTransform::kClassID : BenchRenderer::kClassID;
            Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
            objects.push_back(object);
            lookupOrder.push_back(object->GetInstanceID());
            if (classID == BenchTransform::kClassID)
                transformLookupOrder.push_back(object->GetInstanceID());
            reference.emplace(object->GetInstanceID(), object);
        }
        // A fixed seed repeats the same order on every run of a build, which keeps timings
        // comparable.
        std::shuffle(lookupOrder.begin(), lookupOrder.end(), std::mt19937(7));
        std::shuffle(transformLookupOrder.begin(), transformLookupOrder.end(), std::mt19937(7));
    }
};

Population& GetPopulation()
{
    // Built by the first benchmark that asks, before its timed loop starts, and kept for the later
    // ones.
    static Population population;
    return population;
}

// Visits the items in turn, wrapping around, once per iteration.
template<class Item, class Visit> void Cycle(benchmark::State& state, const std::vector<Item>& items, Visit visit)
{
    size_t i = 0;
    for (auto _ : state)
    {
        visit(items[i]);
        // Wraps by comparison, without a division: with 20,000 items, index 19,999 is followed by
        // 0. The list must not be empty, since items[0] is read before this test.
        i = i + 1 == items.size() ? 0 : i + 1;
    }
}

void BM_PPtrDereference(benchmark::State& state)
{
    Cycle(state, GetPopulation().lookupOrder, [](InstanceID id) { benchmark::DoNotOptimize(DereferencePPtr(id)); });
}
BENCHMARK(BM_PPtrDereference);

// What a caller of an untyped dereference pays once it reads the object: the object's cache line.
void BM_PPtrDereferenceAndReadObject(benchmark::State& state)
{
    Cycle(state, GetPopulation().transformLookupOrder,
        [](InstanceID id) { benchmark::DoNotOptimize(DereferencePPtr(id)->GetClassID()); });
}
BENCHMARK(BM_PPtrDereferenceAndReadObject);

// The typed form checks the class, which reads the same cache line.
void BM_TypedPPtrDereference(benchmark::State& state)
{
    Cycle(state, GetPopulation().transformLookupOrder,
        [](InstanceID id) { benchmark::DoNotOptimize(static_cast<BenchTransform*>(PPtr<BenchTransform>(id))); });
}
BENCHMARK(BM_TypedPPtrDereference);

void BM_IDToPointer(benchmark::State& state)
{
    Cycle(state, GetPopulation().lookupOrder, [](InstanceID id) { benchmark::DoNotOptimize(Object::IDToPointer(id)); });
}
BENCHMARK(BM_IDToPointer);

void BM_StdUnorderedMapLookup(benchmark::State& state)
{
    const std::unordered_map<InstanceID, Object*>& reference = GetPopulation().reference;
    Cycle(state, GetPopulation().lookupOrder,
        [&reference](InstanceID id)
        {
            auto found = reference.find(id);
            benchmark::DoNotOptimize(found != reference.end() ? found->second : nullptr);
        });
}
BENCHMARK(BM_StdUnorderedMapLookup);

void BM_IsDerivedFromClassID(benchmark::State& state)
{
    // Creation order alternates transforms and renderers, so the answer flips between false and
    // true on successive iterations.
    Cycle(state, GetPopulation().objects,
        [](const Object* object)
        { benchmark::DoNotOptimize(Object::IsDerivedFromClassID(object->GetClassID(), BenchRenderer::kClassID)); });
}
BENCHMARK(BM_IsDerivedFromClassID);

// Half the components (the transforms) handle the message, the other half do not.
void BM_DispatchMessageToComponent(benchmark::State& state)
{
    // A value of 1 makes gHandled a count of handled messages: one pass over the 20,000 objects
    // adds 10,000.
    MessageArgument argument = MessageArgument::Int(1);
    Cycle(state, GetPopulation().objects,
        [&argument](Object* component) { DispatchMessageToComponent(component, kTransformChanged, argument); });
    benchmark::DoNotOptimize(gHandled);
}
BENCHMARK(BM_DispatchMessageToComponent);
} // namespace
