// Engine-object equality, the bool conversion, GetComponent<T> and the Transform position through
// their internal calls, beside the direct native calls they stand for.
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
using RadirEngine::Object;

// The engine has to run before a managed object can be created, so it is started first. The game
// object is made on the first call and then shared, so whatever one benchmark changes on it, such
// as the position, is still there for the next.
RadirEngine::GameObject* BenchGameObject()
{
    StartEngineForBenchmarks();
    static RadirEngine::GameObject* s_GameObject = managed::New<RadirEngine::GameObject>();
    return s_GameObject;
}

void BM_EngineObjectEquality(benchmark::State& state)
{
    Object* a = BenchGameObject();
    // The second operand is a different live object, so the comparison cannot finish early on
    // equal or null references.
    Object* b = BenchGameObject()->GetComponent<RadirEngine::Transform>();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        // Makes the compiler treat the operand as possibly changed, so the comparison cannot be
        // moved out of the loop.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(Object::op_Equality(a, b));
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_EngineObjectEquality);

void BM_EngineObjectBoolConversion(benchmark::State& state)
{
    // A live object is converted, so the null case is not what is timed here.
    Object* a = BenchGameObject();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(Object::op_Implicit(a));
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_EngineObjectBoolConversion);

void BM_GetComponentThroughInternalCall(benchmark::State& state)
{
    RadirEngine::GameObject* gameObject = BenchGameObject();
    gameObject->GetComponent<RadirEngine::Transform>(); // the wrapper exists from here on
    // Taken after the first lookup, so memory for creating the wrapper is not charged to the loop.
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(gameObject->GetComponent<RadirEngine::Transform>());
    CountManagedBytes(state, before);
}
BENCHMARK(BM_GetComponentThroughInternalCall);

// The native side of the comparison: it searches by class ID and returns a native component, so no
// script wrapper is involved and no managed bytes are counted.
void BM_GetComponentDirectNative(benchmark::State& state)
{
    // Unwrapped once before the loop, which keeps the cost of reaching the native object out of
    // the timing.
    auto* native = static_cast<Radir::GameObject*>(BenchGameObject()->GetNativePointer());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(native);
        benchmark::DoNotOptimize(native->GetComponentByClass(Transform::kClassID));
    }
}
BENCHMARK(BM_GetComponentDirectNative);

// The position calls as an extern method makes them: resolved once, then through the pointer.
using PositionCall = void (*)(managed::Object*, Vector3f*);
// The cast is unchecked: F must match the signature of the function registered under the name. An
// unknown name aborts the program here instead of crashing later on a null call.
template<class F> F ResolvedCall(const char* name)
{
    void* function = managed::InternalCalls::Resolve(name);
    if (function == nullptr)
        std::abort();
    return reinterpret_cast<F>(function);
}

void BM_TransformPositionThroughInternalCall(benchmark::State& state)
{
    auto* transform = BenchGameObject()->GetComponent<RadirEngine::Transform>();
    // Both lookups by name happen before the loop, so only the calls through the pointers are
    // timed.
    const auto get = ResolvedCall<PositionCall>("RadirEngine.Transform::INTERNAL_get_position");
    const auto set = ResolvedCall<PositionCall>("RadirEngine.Transform::INTERNAL_set_position");
    Vector3f position(1.0f, 2.0f, 3.0f);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        set(transform, &position);
        get(transform, &position);
        // The getter writes into the variable that the setter reads on the next pass, so the
        // passes form a chain and none can be dropped.
        benchmark::DoNotOptimize(position);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_TransformPositionThroughInternalCall);

// The script class's property, as script code writes it.
void BM_TransformPositionThroughExtern(benchmark::State& state)
{
    auto* transform = BenchGameObject()->GetComponent<RadirEngine::Transform>();
    RadirEngine::Vector3 position {1.0f, 2.0f, 3.0f};
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        // Here the position is passed and returned as the script library's own vector type, not
        // through a pointer to the engine's type as in the benchmark above.
        transform->set_position(position);
        position = transform->get_position();
        benchmark::DoNotOptimize(position);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_TransformPositionThroughExtern);

void BM_TransformPositionDirectNative(benchmark::State& state)
{
    // Two steps lead to the native transform, the script component and then its native pointer;
    // both are done before timing starts.
    auto* native = static_cast<Transform*>(BenchGameObject()->GetComponent<RadirEngine::Transform>()->GetNativePointer());
    Vector3f position(1.0f, 2.0f, 3.0f);
    for (auto _ : state)
    {
        native->SetPosition(position);
        position = native->GetPosition();
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_TransformPositionDirectNative);
} // namespace
