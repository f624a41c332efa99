#include "Runtime/Mono/EngineScriptClasses.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
// The two wrapper fields belong to managed::EngineObject; the engine reads them at fixed offsets.
RADIR_MANAGED_CLASS(Object, managed::Object, "RadirEngine", "Object") { }

RADIR_MANAGED_CLASS(RadirException, managed::SystemException, "RadirEngine", "RadirException") { }
} // namespace RadirEngine

const managed::ImageDefinition& GetEngineScriptImageDefinition()
{
    static const managed::ImageDefinition definition
        = managed::MakeImageDefinition<RadirEngine::Object, RadirEngine::RadirException>("RadirEngine.dll");
    return definition;
}

void RegisterEngineScriptImage()
{
    managed::Registry::RegisterImage(GetEngineScriptImageDefinition());
}
