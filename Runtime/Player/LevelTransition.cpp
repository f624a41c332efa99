/*
 * Carries out the player's share of replacing one level with another: tearing down the old objects
 * and scenes, then resetting engine state for the new level. The scene loader drives it through a
 * table of function pointers that InstallLevelTransitionHooks registers, so installation must
 * precede the first load that should use these steps. Optional services and managers are looked up
 * at each call and skipped when absent, which lets the same sequence run in a player without them.
 */
#include "Runtime/Player/LevelTransition.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerHostServices.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Loading/LevelLoadHooks.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <set>

namespace
{
// Delayed calls that wait for the end of a level load.
constexpr int kRunAfterLevelLoad = 16;
// "Not used in the current frame": unused for more than zero frames.
constexpr int kReleaseRenderTexturesUnusedForFrames = 0;

// An object without a transform counts as a root, since no parent could take it along when
// destroyed. Anything that is not a game object is refused.
bool IsRootGameObject(Object* object)
{
    Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(object);
    if (gameObject == nullptr)
        return false;
    Transform* transform = gameObject->GetTransform();
    return transform == nullptr || transform->GetParent() == nullptr;
}

// The new level's first draws must not trust render state cached before the load.
void InvalidateGraphicsDeviceState()
{
    // The service pointer may be unset, in which case there is nothing to call.
    if (void (*invalidate)() = GetPlayerLoopServices().invalidateDeviceState)
        invalidate();
}

void ReleaseUnusedTemporaryRenderTextures()
{
    if (void (*release)(int) = GetPlayerLoopServices().releaseUnusedRenderTextures)
        release(kReleaseRenderTexturesUnusedForFrames);
}

void UpdateAnimationAndPendingRenderers()
{
    if (IAnimation* animation = GetIAnimation())
        animation->Update();
    if (void (*update)() = GetPlayerLoopServices().updatePendingRenderers)
        update();
}

void ResetLevelLoadTiming()
{
    if (TimeManager* timeManager = GetTimeManagerPtr())
        timeManager->NotifySceneLoaded();
}

void HideOnScreenKeyboard()
{
    if (void (*hide)() = GetPlayerHostServices().hideOnScreenKeyboard)
        hide();
}

// Entries are positional and must follow the member order of LevelLoadHooks. The loader is given
// the table's address, so it has static storage.
const LevelLoadHooks kLevelTransitionHooks = {
    &HideOnScreenKeyboard,
    &UnloadPreviousLevel,
    &ResetAfterLevelLoad,
    &ResetLevelLoadTiming,
};
} // namespace

void UnloadPreviousLevel()
{
    const uint64_t startTicks = GetMonotonicTicks();

    // IDs are gathered instead of pointers because destroying a root also destroys its children,
    // which would leave later pointers dangling. An ID can be looked up again before each use.
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    CollectGameObjectsToUnload(instanceIDs);
    // Roots first: each takes its subtree with it, so the second pass finds only objects that
    // were detached from their roots.
    for (InstanceID instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (IsRootGameObject(object))
            DestroyObjectWithChecks(object, false);
    }
    for (InstanceID instanceID : instanceIDs)
    {
        // A null result means the object already went with its root in the first pass.
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyObjectWithChecks(object, false);
    }

    // Scene records go only after their objects have been destroyed, and the callback below fires
    // once both are gone.
    if (RuntimeSceneManager* sceneManager = GetRuntimeSceneManagerPtr())
        sceneManager->UnloadAllScenes();
    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Invoke();

    // Ticks are read before printing, so the time covers destruction, scene unloading and the
    // callbacks but not the output. For example, 2,500,000 ns becomes 0.0025 s and prints as 2.5
    // ms.
    const uint64_t nanoseconds = MachTicksToNanoseconds(GetMonotonicTicks() - startTicks);
    const float milliseconds = float(double(nanoseconds) * 1e-9) * 1000.0f;
    PrintToConsole("UnloadTime: %f ms\n", double(milliseconds));
}

void ResetAfterLevelLoad()
{
    // Listeners run first, while the state that the following steps reset is still in place.
    GetGlobalCallbacks().beforeLevelLoadStateReset.Invoke();
    ReleaseUnusedTemporaryRenderTextures();
    InvalidateGraphicsDeviceState();
    ClearLoggedOnceMessages();
    ScriptingReleaseUnusedMemory();
    ScriptingGCCollect();
    UpdateAnimationAndPendingRenderers();
    // Physics is reached through its manager slot as a plain GameManager, so this code needs no
    // physics type.
    if (GameManager* physicsManager = GetGameManagerPtr(kPhysicsManagerSlot))
        physicsManager->OnAfterLoad(kAwakeDefault);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManager())
        delayedCalls->Update(kRunAfterLevelLoad);
    if (QualitySettings* qualitySettings = GetQualitySettingsPtr())
        qualitySettings->ApplySettings();
    if (IAudio* audio = GetIAudio())
        audio->NotifyHook6();
}

void InstallLevelTransitionHooks()
{
    // Only the address is handed over; calling this again installs the same table.
    SetLevelLoadHooks(&kLevelTransitionHooks);
}
