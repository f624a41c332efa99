/*
 * Builds textures in the kit's aligned memory and tears them down by hand: the destructor is
 * called explicitly, and the block then goes back to the allocator it came from.
 */
#include "Runtime/GlobalIllumination/RadirGPUTexture.h"

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GlobalIllumination/RadirGPUTextureUpdater.h"

#include <new>

void RadirGPUTexture::Release()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
    m_Updater = nullptr;
    this->~RadirGPUTexture();
    Geo::GeoAlignedFree(this, "RadirGPUTexture this");
}

Enlighten::IGpuTextureUpdater* RadirGPUTexture::GetUpdater()
{
    return m_Updater;
}

RadirGPUTexture* CreateRadirGPUTexture(RadirGPUTextureUpdater* updater)
{
    if (updater == nullptr)
        return nullptr;
    void* memory = Geo::GeoAlignedMalloc(sizeof(RadirGPUTexture), 8, "RadirGPUTexture");
    if (memory == nullptr)
    {
        // Ownership passed in with the call, so the updater has to go here too.
        updater->Release();
        return nullptr;
    }
    return new (memory) RadirGPUTexture(updater);
}
