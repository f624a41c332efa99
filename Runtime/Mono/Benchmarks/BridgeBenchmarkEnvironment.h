#pragma once

#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"

namespace BridgeBenchmarks
{
// The script library's wrapper base and script component base, as far as the benchmarks need
// them (the library itself lives above the bridge).
struct EngineObjectBase : managed::EngineObject
{
};
RADIR_MANAGED_TYPE(EngineObjectBase);

struct MonoBehaviourBase : EngineObjectBase
{
};
RADIR_MANAGED_TYPE(MonoBehaviourBase);
} // namespace BridgeBenchmarks

// The bridge benchmarks' one process set-up, made on first use: the object model with game
// objects, transforms and behaviours, the scripting runtime over a metadata file written for the
// engine image and the images added here, and a MonoManager that loaded them.
void AddBridgeBenchmarkImage(const managed::ImageDefinition& image);
void StartBridgeBenchmarks();
