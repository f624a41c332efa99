/*
 * Owns the single runtime manager and the kit allocator beneath it. Registration hands the
 * start-up function to the module callbacks; start-up then installs the allocator, builds the
 * manager, publishes it and hooks it into the player loop and the shutdown callback. Shutdown
 * undoes this, taking the allocator away only after the manager is gone. The two file-level
 * pointers are the shared state, and a null gManager means the module is not running.
 */
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIDebugView.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/ProgramModules.h"

#include <new>

namespace
{
EnlightenRuntimeManager* gManager = nullptr;
// The kit's allocator while the manager lives, made under the GI label.
Geo::AnsiAllocator* gKitAllocator = nullptr;

void UpdateGIForCamera(Camera&)
{
    // Runs for each camera the render loop passes in, but draws only while a debug view is set.
    if (HasGIDebugView())
        GIDebugView::Draw(GetGIDebugView());
}

void RegisterGlobalIlluminationModule()
{
    GetModuleCallbacks().initialize.Register(&CreateEnlightenRuntimeManager);
    SetCameraGIUpdateFunction(&UpdateGIForCamera);
}
} // namespace

void CreateEnlightenRuntimeManager()
{
    // A repeated call does nothing, which also keeps the shutdown callback from being registered
    // twice.
    if (gManager != nullptr)
        return;
    // The allocator is installed before the manager is constructed, so kit memory requested from
    // then on comes from it. If this allocation fails, the manager is still created and the kit's
    // current allocator stays in place.
    if (void* allocator = MallocLabeled(sizeof(Geo::AnsiAllocator), 16, kMemGI, 0, __FILE__, __LINE__))
    {
        gKitAllocator = new (allocator) Geo::AnsiAllocator();
        Geo::SetMemoryAllocator(gKitAllocator);
    }
    void* memory = MallocLabeled(sizeof(EnlightenRuntimeManager), 16, kMemGI, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    gManager = new (memory) EnlightenRuntimeManager();
    SetIEnlighten(gManager);
    GetGlobalCallbacks().playerShutdown.Register(&DestroyEnlightenRuntimeManager);
    GetPlayerLoopHooks().GlobalIlluminationUpdate = &EnlightenRuntimeManagerUpdate;
}

void DestroyEnlightenRuntimeManager()
{
    if (gManager == nullptr)
        return;
    // The published interface is cleared only if it is still this manager; one installed by
    // someone else since then is left alone. The kit allocator and the loop hook below are treated
    // the same way.
    if (GetIEnlighten() == gManager)
        SetIEnlighten(nullptr);
    gManager->~EnlightenRuntimeManager();
    FreeLabeled(gManager, kMemGI);
    gManager = nullptr;
    // This must follow the manager's destructor, because kit memory released there has to go back
    // through the allocator it came from.
    if (gKitAllocator != nullptr)
    {
        if (Geo::GetMemoryAllocator() == gKitAllocator)
            Geo::SetMemoryAllocator(nullptr);
        gKitAllocator->~AnsiAllocator();
        FreeLabeled(gKitAllocator, kMemGI);
        gKitAllocator = nullptr;
    }
    if (GetPlayerLoopHooks().GlobalIlluminationUpdate == &EnlightenRuntimeManagerUpdate)
        GetPlayerLoopHooks().GlobalIlluminationUpdate = nullptr;
    GetGlobalCallbacks().playerShutdown.Unregister(&DestroyEnlightenRuntimeManager);
}

void EnlightenRuntimeManagerUpdate()
{
    // The hook may be called with no manager alive, in which case the update is skipped.
    if (gManager != nullptr)
        gManager->Update();
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager()
{
    return gManager;
}

bool IsEnlightenRuntimeManagerCreated()
{
    return gManager != nullptr;
}

void RegisterGlobalIllumination()
{
    AddProgramModuleRegistration(&RegisterGlobalIlluminationModule);
}
