#include "Runtime/Mono/ScriptingUnusedAssetHooks.h"

#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

namespace
{
// Null until the runtime runs and the class tables are built, which leaves the managed heap out.
managed::Class* EngineObjectClass()
{
    if (!managed::Runtime::IsStarted())
        return nullptr;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(Object::kClassID) : nullptr;
}

InstanceID WrapperInstanceID(ScriptingObjectPtr wrapper)
{
    return InstanceID(ScriptingObjectGetInstanceID(wrapper));
}
} // namespace

void InstallUnusedAssetScriptingHooks()
{
    // Script behaviours have no engine class yet: their script, coroutines and unload
    // notification join here with it.
    static const UnusedAssetScriptingHooks hooks = {
        &EngineObjectClass,
        &WrapperInstanceID,
        nullptr,
        nullptr,
        nullptr,
    };
    SetUnusedAssetScriptingHooks(&hooks);
}
