/*
 * Creates the update manager and its systems in kit memory by placement new, handing each system
 * the runtime pointer the manager was built with. Memory from the kit has to return to the kit, so
 * the manager ends through Release and not through delete.
 */
#include "Runtime/GlobalIllumination/HLRTManager.h"

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"

#include <new>

HLRTManager::HLRTManager(const Enlighten::UpdateManagerProperties& properties, EnlightenRuntimeManager* runtime)
    : Enlighten::MultithreadCpuUpdateManager(properties, nullptr)
    , m_Runtime(runtime)
{
}

void HLRTManager::Release()
{
    // The destructor runs by hand because the storage came from the kit's allocator; no member may
    // be touched after this line.
    this->~HLRTManager();
    Geo::GeoAlignedFree(this, "HLRTManager this");
}

Enlighten::CpuSystem* HLRTManager::CreateSystem()
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(AtlasedSystem), 8, "AtlasedSystem");
    return memory != nullptr ? new (memory) AtlasedSystem(m_Runtime) : nullptr;
}

HLRTManager* CreateHLRTManager(const Enlighten::UpdateManagerProperties& properties, EnlightenRuntimeManager* runtime)
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(HLRTManager), 8, "HLRTManager (properties)");
    return memory != nullptr ? new (memory) HLRTManager(properties, runtime) : nullptr;
}
