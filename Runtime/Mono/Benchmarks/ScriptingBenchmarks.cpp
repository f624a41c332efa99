// The engine's paths into script code (ScriptingMethodInvoke, the invocation classes, an internal
// call, allocation, the wrapper of an engine object), each beside a direct C++ call in the same run.

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/Benchmarks/BridgeBenchmarkEnvironment.h"
#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace BridgeBenchmarks
{
// The value field gives the native call something to change; the empty methods exist to be called.
struct Probe : managed::Object
{
    int32_t value;

    void Empty();
    void EmptyThree(int32_t a, float b, managed::Object* c);
    int32_t CallNative(int32_t by);
};
RADIR_MANAGED_TYPE(Probe);

void Probe::Empty() { }

void Probe::EmptyThree(int32_t, float, managed::Object*) { }

int32_t Probe::CallNative(int32_t by)
{
    // The call is named here with its parameter list, while the registration below gives only
    // class and method. The probe itself is passed as the first argument, matching the signature
    // of NativeAdd.
    return RADIR_INTERNAL_CALL(int32_t(*)(Probe*, int32_t), "BridgeBenchmarks.Probe::Native(System.Int32)")(this, by);
}

// ScriptingFindMethod looks methods up by name and argument count, so those the benchmarks ask for
// must be listed here.
RADIR_MANAGED_CLASS(Probe, managed::Object, "BridgeBenchmarks", "Probe")
{
    RADIR_FIELD(value);
    RADIR_METHOD(Empty);
    RADIR_METHOD(EmptyThree);
    RADIR_METHOD(CallNative);
}

const managed::ImageDefinition kProbeImage = managed::MakeImageDefinition<Probe>("BridgeProbe.dll");
// Runs during static initialisation, so the image is known before a benchmark starts the
// environment.
[[maybe_unused]] const bool kProbeImageAdded = (AddBridgeBenchmarkImage(kProbeImage), true);
} // namespace BridgeBenchmarks

using BridgeBenchmarks::Probe;

namespace
{
// Kept out of line so that BM_DirectCall times a real call. BM_InternalCall ends in this same
// function, so the difference between the two is the cost of the bridge.
[[gnu::noinline]] int32_t NativeAdd(Probe* probe, int32_t by)
{
    probe->value += by;
    return probe->value;
}

// The runtime does not exist yet when this initialiser runs, so it only hands over a callback that
// adds the call later.
[[maybe_unused]] const bool kNativeRegistered = []
{
    AddEngineInternalCallRegistration(
        [] { ScriptingAddInternalCall("BridgeBenchmarks.Probe::Native", reinterpret_cast<const void*>(&NativeAdd)); });
    return true;
}();

// Starts the environment before asking for the class, so benchmarks that get their class or probe
// through here need no set-up call of their own.
ScriptingClassPtr ProbeClass()
{
    StartBridgeBenchmarks();
    return managed::ClassOf<Probe>();
}

Probe* NewProbe()
{
    return static_cast<Probe*>(ScriptingObjectNew(ProbeClass()));
}

void BM_DirectCall(benchmark::State& state)
{
    Probe* probe = NewProbe();
    for (auto _ : state)
        benchmark::DoNotOptimize(NativeAdd(probe, 1));
}
BENCHMARK(BM_DirectCall);

void BM_InternalCall(benchmark::State& state)
{
    Probe* probe = NewProbe();
    for (auto _ : state)
        benchmark::DoNotOptimize(probe->CallNative(1));
}
BENCHMARK(BM_InternalCall);

void BM_DirectCallOfEmptyMethod(benchmark::State& state)
{
    Probe* probe = NewProbe();
    for (auto _ : state)
    {
        // An empty method has no result to keep, so the pointer is passed through DoNotOptimize to
        // stop the compiler from discarding the loop's work.
        benchmark::DoNotOptimize(probe);
        probe->Empty();
    }
}
BENCHMARK(BM_DirectCallOfEmptyMethod);

void BM_ScriptingMethodInvokeOfEmptyMethod(benchmark::State& state)
{
    Probe* probe = NewProbe();
    // The lookup by name happens once, outside the loop, so that only the invocation is timed.
    ScriptingMethod method = MakeScriptingMethodRef(ScriptingFindMethod(ProbeClass(), "Empty", 0));
    // The method takes no arguments, so one empty list serves every iteration.
    ManagedCallArgs arguments;
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptingMethodInvoke(method, probe, arguments, &exception, false));
}
BENCHMARK(BM_ScriptingMethodInvokeOfEmptyMethod);

void BM_DirectCallOfEmptyMethodWithThreeArguments(benchmark::State& state)
{
    Probe* probe = NewProbe();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(probe);
        probe->EmptyThree(1, 2.0f, probe);
    }
}
BENCHMARK(BM_DirectCallOfEmptyMethodWithThreeArguments);

// A prepared call as the per-frame messages make it: built on the stack, invoked once.
void BM_InvocationOfEmptyMethod(benchmark::State& state)
{
    Probe* probe = NewProbe();
    ScriptingMethodPtr method = ScriptingFindMethod(ProbeClass(), "Empty", 0);
    for (auto _ : state)
    {
        // Built inside the loop on purpose, so the time covers preparing the call as well as
        // making it.
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = probe;
        benchmark::DoNotOptimize(InvokeIgnoringException(invocation));
    }
}
BENCHMARK(BM_InvocationOfEmptyMethod);

void BM_InvocationOfEmptyMethodWithThreeArguments(benchmark::State& state)
{
    Probe* probe = NewProbe();
    // The count of 3 is part of the lookup and has to match the parameters of EmptyThree.
    ScriptingMethodPtr method = ScriptingFindMethod(ProbeClass(), "EmptyThree", 3);
    for (auto _ : state)
    {
        ScriptingInvocation invocation(method);
        invocation.object = probe;
        // Arguments are added in the order of the method's parameters: int, float, object. A fresh
        // invocation per iteration starts with an empty list, so they do not pile up.
        invocation.arguments.AddInt(1);
        invocation.arguments.AddFloat(2.0f);
        invocation.arguments.AddObject(probe);
        benchmark::DoNotOptimize(InvokeIgnoringException(invocation));
    }
}
BENCHMARK(BM_InvocationOfEmptyMethodWithThreeArguments);

// The engine object whose wrapper the lookup finds already made.
Object* WrappedObject()
{
    // Made once and never destroyed, so repeated runs of the benchmark share one object and its
    // wrapper.
    static Object* object = []
    {
        // Called only for its side effect: the environment has to be running before an engine
        // object or a wrapper can be created.
        ProbeClass();
        Object* created = Object::CreateByClassID(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        // A wrapper of the engine-object layout: the connection writes its two fields.
        ScriptingObjectPtr wrapper = ScriptingObjectNew(managed::ClassOf<BridgeBenchmarks::EngineObjectBase>());
        // The connection happens here, before timing starts, so that each timed lookup finds an
        // existing wrapper and does not make one. A failure aborts, as the benchmark would
        // otherwise measure a different path.
        if (created == nullptr || ConnectManagedWrapper(wrapper, created) == nullptr)
            std::abort();
        return created;
    }();
    return object;
}

void BM_GetManagedWrapperHit(benchmark::State& state)
{
    Object* object = WrappedObject();
    for (auto _ : state)
    {
        // Hides the pointer from the optimiser, so that the lookup is repeated in each iteration
        // and not moved out of the loop.
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(GetManagedWrapper(object));
    }
}
BENCHMARK(BM_GetManagedWrapperHit);

void BM_ScriptingObjectNew(benchmark::State& state)
{
    // Fetched before the loop so that starting the environment is not timed.
    ScriptingClassPtr klass = ProbeClass();
    // Nothing keeps the new objects, so they become garbage at once and the measured time can
    // include the heap's work of reclaiming them.
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptingObjectNew(klass));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptingObjectNew);
} // namespace
