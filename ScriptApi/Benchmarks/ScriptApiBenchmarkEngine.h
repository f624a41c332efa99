#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// The engine's classes and the scripting runtime on the script library and the benchmarks' own
// script image ("ScriptApiBenchmarks.dll"), started once per program.
void StartEngineForBenchmarks();

// A benchmark program above the script library (the game's) adds its script images (one or two): registered
// before the metadata is written and named among the manager's assemblies. Called before the
// engine starts.
void SetBenchmarkProgramImage(void (*registerImage)(), const char* imageName, const char* secondImageName = nullptr);
// A benchmark program that needs engine libraries above the script library (canvases, textures)
// registers them here; called before the engine starts.
void SetBenchmarkProgramModules(void (*registerModules)());

// The calling thread's managed allocations so far. Counted from the allocations themselves, not
// from the heap's free bytes, which a collection inside the loop would move back.
struct ManagedAllocationMark
{
    size_t allocatedBytes;
};
ManagedAllocationMark MarkManagedAllocations();
// Managed heap bytes allocated per unit since `before`, as the counter `name`.
void CountManagedBytes(benchmark::State& state, ManagedAllocationMark before, double unitsPerIteration = 1.0,
    const char* name = "managedBytesPerCall");
