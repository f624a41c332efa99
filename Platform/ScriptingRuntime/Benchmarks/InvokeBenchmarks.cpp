// The cost of calling into script code, each path beside a direct C++ call of the same function.

#include "Platform/ScriptingRuntime/Benchmarks/BenchmarkRuntime.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <benchmark/benchmark.h>

using RuntimeBenchmarks::Counter;

namespace
{
// Kept out of line so the direct benchmark pays for a real call, as the internal call does.
[[gnu::noinline]] int32_t NativeIncrement(Counter* counter, int32_t by)
{
    counter->value += by;
    return counter->value;
}

// An extern method as script code writes it.
int32_t ExternIncrement(Counter* counter, int32_t by)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Counter*, int32_t), "Benchmarks.Counter::Increment(System.Int32)")(
        counter, by);
}

// Starts the runtime first, so benchmarks that take their object from here need no start of their
// own.
Counter* NewCounter()
{
    RuntimeBenchmarks::EnsureStarted();
    return static_cast<Counter*>(managed::NewObject(managed::ClassOf<Counter>()));
}

void BM_DirectCallOfEmptyMethod(benchmark::State& state)
{
    Counter* counter = NewCounter();
    for (auto _ : state)
    {
        // Makes the compiler treat the pointer as used and possibly changed, so it can't carry
        // knowledge of the object from one pass to the next.
        benchmark::DoNotOptimize(counter);
        counter->Empty();
    }
}
BENCHMARK(BM_DirectCallOfEmptyMethod);

void BM_InvokeOfEmptyMethod(benchmark::State& state)
{
    Counter* counter = NewCounter();
    // Looked up once, outside the loop: the benchmark times the invoke, not the search by name.
    // The arguments ask for no parameters and set no search flags.
    const managed::Method* method = managed::ClassOf<Counter>()->FindMethod("Empty", 0, 0);
    managed::Exception* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(method->Invoke(counter, nullptr, &exception));
}
BENCHMARK(BM_InvokeOfEmptyMethod);

void BM_InvokeOfEmptyStaticMethod(benchmark::State& state)
{
    RuntimeBenchmarks::EnsureStarted();
    const managed::Method* method = managed::ClassOf<Counter>()->FindMethod("EmptyStatic", 0, 0);
    managed::Exception* exception = nullptr;
    // A static method takes no instance, hence the first null; the second stands for the empty
    // argument list.
    for (auto _ : state)
        benchmark::DoNotOptimize(method->Invoke(nullptr, nullptr, &exception));
}
BENCHMARK(BM_InvokeOfEmptyStaticMethod);

void BM_DirectCallOfNative(benchmark::State& state)
{
    Counter* counter = NewCounter();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(counter);
        benchmark::DoNotOptimize(NativeIncrement(counter, 1));
    }
}
BENCHMARK(BM_DirectCallOfNative);

void BM_InternalCallOfNative(benchmark::State& state)
{
    Counter* counter = NewCounter();
    // Must be in place before the first ExternIncrement. The benchmark library may enter this
    // function several times while it settles the iteration count, and then the same pair is added
    // again.
    managed::InternalCalls::Add("Benchmarks.Counter::Increment", reinterpret_cast<const void*>(&NativeIncrement));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(counter);
        benchmark::DoNotOptimize(ExternIncrement(counter, 1));
    }
}
BENCHMARK(BM_InternalCallOfNative);
} // namespace
