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

// Managed heap bytes taken per unit (the collector does not run inside so short a loop), as the
// counter `name`.
void CountManagedBytes(benchmark::State& state, size_t freeBefore, double unitsPerIteration = 1.0,
    const char* name = "managedBytesPerCall");
