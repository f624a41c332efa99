#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"

// The classes of the script library image "RadirEngine.dll" that the engine itself relies on.
namespace RadirEngine
{
// The wrapper of every engine object: instance id and cached pointer right after the header.
struct Object : managed::EngineObject
{
};
RADIR_MANAGED_TYPE(Object);

struct RadirException : managed::SystemException
{
};
RADIR_MANAGED_TYPE(RadirException);
} // namespace RadirEngine

// The script library image as this binary compiles it.
const managed::ImageDefinition& GetEngineScriptImageDefinition();
// Registers that image with the runtime (once).
void RegisterEngineScriptImage();
