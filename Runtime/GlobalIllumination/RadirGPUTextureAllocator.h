#pragma once

#include "Platform/GIKit/GpuTextureInterfaces.h"

// The allocator the update manager is given. It hands out no textures of its own: system
// outputs are windows into the atlas textures (AtlasedSystem makes them).
class RadirGPUTextureAllocator final : public Enlighten::IGpuTextureAllocator, public Geo::NonCopyable
{
public:
    Enlighten::IGpuTexture* CreateSystemTexture(int32_t, int32_t, int32_t) override { return nullptr; }
    Enlighten::IGpuTexture* CreateProbeTexture(int32_t, int32_t, int32_t) override { return nullptr; }
    // Makes a "Radir GI cubemap" (logging "Error allocating texture for dynamic cubemap." when
    // that fails), keeps no reference to it and gives the kit nothing.
    Enlighten::IGpuTexture* CreateDynamicCubemap(int32_t size) override;
    Enlighten::IGpuTexture* CreateVolumeTexture(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
};
