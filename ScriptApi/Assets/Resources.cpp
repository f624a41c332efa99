/*
 * Passes loading by path and unloading to the engine and registers both for scripts. The typed and
 * untyped forms in the header end in the one Load here, which takes the wanted type as an
 * argument.
 */
#include "ScriptApi/Assets/Resources.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
Object* Resources::Load(managed::String* path, managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(RadirEngine::Object* (*)(managed::String*, managed::SystemType*),
        "RadirEngine.Resources::Load(System.String,System.Type)")(path, type);
}

void Resources::UnloadAsset(RadirEngine::Object* asset)
{
    RADIR_INTERNAL_CALL(void (*)(RadirEngine::Object*), "RadirEngine.Resources::UnloadAsset(RadirEngine.Object)")(asset);
}

RADIR_MANAGED_CLASS(Resources, managed::Object, "RadirEngine", "Resources")
{
    builder.Sealed();
    // The cast picks this overload from the Load template beside it. Scripts see two methods named
    // Load, told apart by their parameters; the one with only a path asks for RadirEngine.Object.
    RADIR_METHOD_AS("Load", static_cast<Object* (*)(managed::String*, managed::SystemType*)>(&Resources::Load));
    RADIR_METHOD_AS("Load", &Resources::LoadAnyObject);
    RADIR_METHOD(UnloadAsset);
}
} // namespace RadirEngine
