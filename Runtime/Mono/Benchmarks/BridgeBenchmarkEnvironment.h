#pragma once

#include "Platform/ScriptingRuntime/Registry.h"

// The bridge benchmarks' one process set-up, made on first use: the object model with game
// objects, transforms and behaviours, the scripting runtime over a metadata file written for the
// engine image and the images added here, and a MonoManager that loaded them.
void AddBridgeBenchmarkImage(const managed::ImageDefinition& image);
void StartBridgeBenchmarks();
