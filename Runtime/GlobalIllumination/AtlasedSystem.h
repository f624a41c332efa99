#pragma once

#include "Platform/GIKit/CpuSystem.h"

class EnlightenRuntimeManager;
struct AtlasTextureSet;

// The CPU system the update manager makes for the engine: its output textures are windows into
// the atlas textures of its atlas, so the kit writes straight into the pixels the runtime uploads.
// Each output texture holds one reference on the atlas's set.
class AtlasedSystem final : public Enlighten::CpuSystem
{
public:
    explicit AtlasedSystem(EnlightenRuntimeManager* manager);
    // Drops one set reference per output texture, then releases the textures.
    ~AtlasedSystem() override;

    void Release() override;
    // The allocator is not asked; null when the system's atlas gives no memory.
    Enlighten::IGpuTexture* CreateOutputTexture(
        Enlighten::IGpuTextureAllocator* allocator, int32_t outputIndex, int32_t format) override;
    // Marks the atlas slot of every output the kit updated dirty (slot 1 for output 1, slot 0
    // for the others; never the directionality slot).
    void CommitOutputUpdates() override;

    AtlasTextureSet* GetAtlasTextureSet() const { return m_AtlasTextureSet; }

private:
    EnlightenRuntimeManager* m_Manager;
    AtlasTextureSet* m_AtlasTextureSet = nullptr;
};
