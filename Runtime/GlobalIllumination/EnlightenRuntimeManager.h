#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/GlobalIllumination/GIDataStore.h"
#include "Runtime/GlobalIllumination/RadirGPUTextureAllocator.h"
#include "Runtime/GlobalIllumination/SortedIdSet.h"

#include <map>

class AtlasedSystem;
class EnlightenSceneMapping;
class LightmapSettings;
class Texture2D;
struct AtlasTextureSet;

// The GI runtime's data side: the precomputed data store, the GPU texture allocator handed to the
// update manager, and the atlas texture sets the systems' outputs are written into. The scene
// mapping says which atlas, and where in it, each system lies.
//
// Threads: main thread, except that the kit's threads mark atlas textures dirty and release
// their references (see AtlasTextureSet).
class EnlightenRuntimeManager
{
public:
    EnlightenRuntimeManager() = default;
    ~EnlightenRuntimeManager();
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // The GI worker count: processors x "m_RuntimeCPUUsage" / 100 (25 without settings), the
    // fraction clamped to 0..1, truncated, at most the processor count and at least 1.
    static int32_t ComputeWorkerCount(const LightmapSettings* settings, int processorCount);

    void SetSceneMapping(const EnlightenSceneMapping* mapping) { m_SceneMapping = mapping; }
    GIDataStore& GetDataStore() { return m_DataStore; }
    RadirGPUTextureAllocator& GetGPUTextureAllocator() { return m_GPUTextureAllocator; }

    // The address of the system's first texel in the texture of the output's slot, creating the
    // set and its textures on first use, taking one reference on the set and storing it in `set`.
    // Null (and no reference) when the system or its atlas is not mapped, the texture cannot be
    // made, or the system's rectangle of width x height does not lie inside the atlas.
    void* GetAtlasTextureMemory(
        const Hash128& systemId, AtlasTextureSet*& set, int32_t outputIndex, int32_t width = 0, int32_t height = 0);
    // The row length of the system's atlas texture in bytes; 0 when unmapped.
    int32_t GetAtlasRowBytes(const Hash128& systemId) const;
    // The slot's texture of the set of the system loaded under a radiosity data hash, or null.
    Texture2D* GetAtlasTexture(const Hash128& dataHash, int slot);

    // The kit system made for a loaded system (data hash -> kit id, kit id -> system).
    void RegisterSystem(const Hash128& dataHash, const Hash128& kitId, AtlasedSystem* system);
    void UnregisterSystem(const Hash128& dataHash);

    // Per frame, while the update manager is idle: upload the textures marked dirty (no mip
    // rebuild, still readable), then destroy the sets no output is bound to any more.
    void UploadDirtyAtlasTextures();
    void ReleaseUnreferencedAtlasTextureSets();
    // Empties the atlas map. A set still referenced keeps its textures and its record until its
    // last output is gone (then the next ReleaseUnreferencedAtlasTextureSets frees it).
    void ReleaseAllAtlasTextureSets();

    size_t GetAtlasTextureSetCount() const { return m_AtlasTextureSets.size(); }
    AtlasTextureSet* FindAtlasTextureSet(const Hash128& atlasHash) const;

private:
    void CopyDirectionality(const Hash128& systemId, Texture2D& texture, int32_t offsetX, int32_t offsetY);
    static bool DestroySet(AtlasTextureSet* set);

    GIDataStore m_DataStore;
    RadirGPUTextureAllocator m_GPUTextureAllocator;
    const EnlightenSceneMapping* m_SceneMapping = nullptr;
    std::map<Hash128, AtlasTextureSet*> m_AtlasTextureSets;
    dynamic_array<AtlasTextureSet*> m_RetiredAtlasTextureSets {kMemGI};
    SortedIdSet<IdWithHashValue> m_LoadedSystems {kMemGI};
    std::map<Hash128, AtlasedSystem*> m_KitSystems;
};
