#include "Runtime/Player/EngineInitialization.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Version.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Player/BuiltInModules.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/BatchDelete.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

namespace
{
// Written on the main thread only.
bool gEngineGraphicsInitialized = false;

// Bit 16 of the flag word: the hide-flag bit that scene loading uses as a keep mark.
constexpr uint32_t kKeepMarkBit = 1u << 16;

bool HasFlag(const Object& object, uint32_t bit)
{
    return (object.GetFlagWord() & bit) != 0;
}

// Instance ids, not pointers: destroying one object may take others with it (a game object its
// components), so each is looked up again right before it goes.
void ListInstanceIDs(int classID, dynamic_array<InstanceID>& instanceIDs)
{
    instanceIDs.clear();
    Object::FindInstanceIDsOfType(classID, instanceIDs, true);
}

void DestroyGameObjects(uint32_t sparedBits)
{
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    ListInstanceIDs(Radir::GameObject::kClassID, instanceIDs);
    for (InstanceID instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !HasFlag(*object, sparedBits))
            DestroyObjectWithChecks(object, true);
    }
}

// Deletes every live object that passes `keep` == false; the caller holds the map lock.
template<class Predicate> void DeleteObjectsUnless(Predicate keep)
{
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    ListInstanceIDs(Object::kClassID, instanceIDs);
    for (InstanceID instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !keep(*object))
            DeleteObjectUnderLock(object);
    }
}

bool IsManager(const Object& object)
{
    return Object::IsDerivedFromClassID(object.GetClassID(), GameManager::kClassID);
}
} // namespace

bool InitializeEngine()
{
    Thread::InitializeMainThreadID();
    StartBatchDeleteThread();
    RegisterEngineClasses();
    Object::BuildClassRegistry();
    CreateAsyncReadManager();
    CreateMessageDispatchTable();
    GetGameManagerTable().InitializeClassIDs();
    // The temporary render-texture pool comes with the texturing module's registration, the
    // screen manager with the host.
    SetBuiltInModuleRegistration(&RegisterBuiltInModules);
    InitializeModules();
    Object::RunClassInitializers();
    return true;
}

bool InitializeEngineGraphics()
{
    if (gEngineGraphicsInitialized)
        return true;
    PrintToConsole("Initialize engine version: %s\n", kRadirVersionWithRevision);
    CreateJobSystem();
    Object::RunClassPostInitializers();
    BuildMessageDispatchTable();
    GetBuiltinResourceManager().RegisterResources();
    // The error shader and the always-included shaders load through the graphics-initialised
    // callbacks below.
    gEngineGraphicsInitialized = true;
    GetGlobalCallbacks().graphicsInitialized.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return gEngineGraphicsInitialized;
}

void CleanupEngine()
{
    // The GPU lets go of what it still reads before any object is destroyed.
    if (void (*finish)() = GetPlayerLoopServices().finishRendering)
        finish();
    WaitForScreenshotWriter();
    DestroyAllObjects();
    // Destructors still queued on the deletion thread may read what the class clean-ups tear
    // down (a collider its physics context): they finish first. Later deletions run in place.
    StopBatchDeleteThread();
    Object::RunClassCleanups();
    CleanupModules();
    if (gEngineGraphicsInitialized)
    {
        GetBuiltinResourceManager().DestroyAllResources();
        gEngineGraphicsInitialized = false;
    }
    GetBackgroundJobQueue().StopWorkers();
    DestroyJobSystem();
    DestroyCursorState();
    // The dispatch table outlives every object that could receive a message.
    CleanupMessageDispatchTable();
}

void DestroyAllObjects()
{
    GetGlobalCallbacks().engineCleanupStarted.Invoke();

    // Scene objects first, while other threads may still look objects up.
    DestroyGameObjects(kKeepMarkBit | Object::kPersistentBit);
    DestroyGameObjects(Object::kPersistentBit);

    // The persistent manager's lock comes before the instance-id map's, as everywhere: detaching
    // the managers below takes it.
    PersistentManager* persistentManager = GetPersistentManager();
    if (persistentManager != nullptr)
        persistentManager->Lock();
    Object::LockInstanceIDMap();
    DeleteObjectsUnless([](const Object& object) { return IsManager(object) || HasFlag(object, kKeepMarkBit); });
    GetGlobalCallbacks().sceneObjectsDestroyed.Invoke();
    DeleteObjectsUnless([](const Object& object) { return IsManager(object); });

    // Managers in reverse slot order; PlayerSettings (slot 0) is read by the clean-up of the
    // others, so it goes with whatever is left.
    for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetGameManagerPtr(slot);
        if (manager == nullptr)
            continue;
        if (persistentManager != nullptr)
            persistentManager->DetachObjectFromFile(manager->GetInstanceID(), true);
        DeleteObjectUnderLock(manager);
        SetGameManager(slot, nullptr);
    }
    DeleteObjectsUnless([](const Object&) { return false; });
    Object::UnlockInstanceIDMap();
    if (persistentManager != nullptr)
        persistentManager->Unlock();
}

void RegisterBuiltinResources(const char* contentsFolder)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return;
    const CoreString contents(contentsFolder != nullptr ? contentsFolder : "");
    manager->SetPathRemap("library/radir default resources", (contents + "/Data/radir default resources").c_str());
    const char* extraResources = "Resources/radir_builtin_extra";
    FileSystem* fileSystem = GetFileSystem();
    const CoreString extraPath
        = fileSystem != nullptr ? fileSystem->ToAbsolutePath(extraResources) : CoreString(extraResources);
    manager->SetPathRemap(ToLowerASCII(extraResources).c_str(), extraPath.c_str());
}
