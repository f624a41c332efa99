/*
 * Hands the class registry the static callbacks of five engine classes, each under its class id,
 * and then installs the hooks for unused assets, script components and script type records.
 */
#include "Runtime/Mono/ScriptingClassRegistration.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptTypeRecordHooks.h"
#include "Runtime/Mono/ScriptingUnusedAssetHooks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/TextAsset.h"

void RegisterScriptingClasses()
{
    RegisterClassCallbacks(TextAsset::kClassID, &TextAsset::RegisterClass);
    RegisterClassCallbacks(MonoScript::kClassID, &MonoScript::RegisterClass);
    // The callbacks after the first go by position, so the null holds the place between the
    // initialise and cleanup functions.
    RegisterClassCallbacks(MonoBehaviour::kClassID, &MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass,
        nullptr, &MonoBehaviour::CleanupClass);
    RegisterClassCallbacks(MonoManager::kClassID, &MonoManager::RegisterClass);
    RegisterClassCallbacks(RuntimeInitializeOnLoadManager::kClassID, &RuntimeInitializeOnLoadManager::RegisterClass,
        &RuntimeInitializeOnLoadManager::InitializeClass, nullptr, &RuntimeInitializeOnLoadManager::CleanupClass);
    InstallUnusedAssetScriptingHooks();
    InstallScriptComponentHooks();
    InstallScriptTypeRecordHooks();
}
