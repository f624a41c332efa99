#pragma once

#include "Platform/GIKit/GpuTextureInterfaces.h"

class RadirGPUTextureUpdater;

// A system output texture as the kit sees it: only its updater, which it owns.
class RadirGPUTexture final : public Enlighten::IGpuTexture
{
public:
    explicit RadirGPUTexture(RadirGPUTextureUpdater* updater)
        : m_Updater(updater)
    {
    }
    ~RadirGPUTexture() override = default;

    // Releases the updater, then itself through the kit's allocator.
    void Release() override;
    Enlighten::IGpuTextureUpdater* GetUpdater() override;

private:
    RadirGPUTextureUpdater* m_Updater;
};

// Null for a null updater or a failed allocation (the updater is then released).
RadirGPUTexture* CreateRadirGPUTexture(RadirGPUTextureUpdater* updater);
