#pragma once

#include "Platform/GIKit/MultithreadCpuUpdateManager.h"
#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/GlobalIllumination/GIDataStore.h"
#include "Runtime/GlobalIllumination/RadirGPUTextureAllocator.h"
#include "Runtime/GlobalIllumination/SortedIdSet.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Player/Modules/IEnlighten.h"

#include <map>

class AtlasedSystem;
struct GIInputPointRecord;
class EnlightenSceneMapping;
struct ColorRGBA32;
struct EnlightenSystemInformation;
struct EnlightenTerrainChunksInformation;
class HLRTManager;
class LightmapSettings;
class RuntimeScene;
class Texture2D;
struct AtlasTextureSet;

// Where each probe set's probes start in the light probes' array, sorted by probe-set hash.
using GIProbeSetIndex = dynamic_array<ProbeSetIndex>;

// What the kit writes per light probe: four SH coefficients each of red, green and blue, the
// constant term first.
struct GIProbeOutputRecord
{
    float coefficients[12];
};
static_assert(sizeof(GIProbeOutputRecord) == 48);

// The real-time GI module: owns the kit's update manager and runs its frame; holds the
// precomputed data store, the GPU texture allocator handed to the update manager, and the atlas
// texture sets the systems' outputs are written into. The scene mapping (the active lightmap
// settings' unless one is set) says which atlas, and where in it, each system lies.
//
// Threads: main thread, except that the kit's threads mark atlas textures dirty and release
// their references (see AtlasTextureSet).
class EnlightenRuntimeManager : public IEnlighten
{
public:
    // The kit knows one environment, always under this id; every system and probe set uses it.
    static constexpr Geo::GeoGuid kEnvironmentId {0, 8};

    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager() override;
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // The GI worker count: processors x "m_RuntimeCPUUsage" / 100 (25 without settings), the
    // fraction clamped to 0..1, truncated, at most the processor count and at least 1.
    static int32_t ComputeWorkerCount(const LightmapSettings* settings, int processorCount);

    bool SetRendererEmission(Renderer* renderer, const ColorRGBAf& emission) override;
    bool QueueRendererMaterialUpdate(int32_t rendererInstanceID) override;
    void OnSceneLoaded(int sceneHandle) override;
    void SyncGIData(const CoreString& folder) override;
    void QueueAllMaterialUpdates() override;

    // dir/name.ext reads its GI data from dir/GI/name; the path is the build list's at the
    // scene's build index, or the scene's own for index -1.
    static CoreString GetSceneGIFolder(const RuntimeScene& scene);

    // One frame of real-time GI; nothing while real-time lightmaps are off or before the first
    // sync made an update manager, and nothing else while the kit is still busy.
    void Update();
    // Takes every kit object out, replaces the update manager by one with the current worker
    // count and sends lights, environment and settings again.
    void RecreateUpdateManager();
    // Hands the settings' bounce scale, indirect output scale and temporal coherence threshold to
    // the kit when one changed (always when forced).
    void PushGISettings(bool force);
    // Every kit object out (the data too), queues emptied, atlas sets released.
    void Clear();
    void RemoveAllKitObjects(bool unloadData);

    // Scene data sync: reads what the scene mapping and the light probes want and is not loaded
    // (failures are logged and tried again at the next sync), takes unwanted kit objects and
    // their data out, adds the wanted ones, and publishes the atlases' textures.
    bool LoadMissingSystemData(const CoreString& folder, SortedIdSet<Hash128>& wanted);
    bool LoadMissingProbeSetData(const CoreString& folder, SortedIdSet<Hash128>& wanted);
    // Detaches the buffer from the light probes it was attached to, then zeroes n records.
    void ResizeProbeOutput(size_t probeCount);
    void SyncSystems(SortedIdSet<Hash128>& wanted, bool unload);
    void SyncProbeSets(SortedIdSet<Hash128>& wanted, bool unload, const GIProbeSetIndex& index);
    // Every loaded system and probe set gets its kit object; kit objects without data go.
    void SyncWithLoadedData(const GIProbeSetIndex& index);
    void ApplySystemChanges(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff);
    void ApplyProbeSetChanges(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff, const GIProbeSetIndex& index);
    void UpdateAllAfterChange(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff);
    // False, quietly, when the index does not know the probe set (the data and the light probes
    // disagree): the next sync tries again.
    bool AddProbeSet(const Hash128& hash, const ProbeSetData& data, const GIProbeSetIndex& index);
    void UnloadRemovedSystemData(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff);
    void UnloadRemovedProbeSetData(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff);
    // One texture triple per atlas of the scene mapping, from its first system's set; the
    // built-in black texture for what is missing.
    void PublishAtlasTextures();
    // A copy of the light probes' probe-set list, sorted for lookups; empty without probes.
    static GIProbeSetIndex MakeProbeSetIndex(const LightProbes* probes);
    // The first probe of the probe set in the light probes' array, or -1.
    static int32_t FindFirstProbe(const GIProbeSetIndex& index, const Hash128& hash);

    const dynamic_array<GIProbeOutputRecord>& GetProbeOutput() const { return m_ProbeOutput; }
    SortedIdSet<IdWithHashValue>& GetLoadedSystemSet() { return m_LoadedSystems; }
    SortedIdSet<IdWithHashValue>& GetLoadedProbeSetSet() { return m_LoadedProbeSets; }
    bool IssueAlbedoUpdate(const Hash128& systemId);
    // Each queued system's albedo and emission rendered again (ascending id); those that
    // rendered go to the albedo-issue queue. The queue is emptied.
    void ProcessMaterialRenderQueue();
    virtual bool RenderSystemMaterials(const Hash128& systemId);
    // Captures and sends the environment when its signature changed; a failed capture removes
    // the kit's environment and keeps the old signature, so the next frame tries again.
    void UpdateEnvironment();
    // The environment hash while the environment lighting is real time, else zero.
    static Hash128 ComputeEnvironmentSignature();
    // Lights taking part in real-time GI, diffed against the ones the kit knows: a changed light
    // leaves under its old hash and comes back under its new one.
    void UpdateLights();
    void ApplyLightChanges(SortedIdSet<IdWithInstanceValue>& wanted);
    // Made on first request; lives as long as the manager.
    const Enlighten::LightFalloffTable* GetLightFalloffTable();
    SortedIdSet<IdWithInstanceValue>& GetLightSet() { return m_LightSet; }
    // The data hash recorded for a kit system or probe set; zero when none has that id.
    Hash128 FindDataHash(const Hash128& kitId) const;

    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    int32_t GetWorkerCount() const { return m_WorkerCount; }
    int32_t GetAlbedoVersion() const { return m_AlbedoVersion; }
    int32_t GetOutputVersion() const { return m_OutputVersion; }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    const Hash128& GetEnvironmentSignature() const { return m_EnvironmentSignature; }
    SortedIdSet<Hash128>& GetMaterialRenderQueue() { return m_MaterialRenderQueue; }
    SortedIdSet<Hash128>& GetAlbedoIssueQueue() { return m_AlbedoIssueQueue; }
    void SetProcessorCount(int count) { m_ProcessorCount = count; }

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
    // True when a texture was uploaded.
    bool UploadDirtyAtlasTextures();
    void ReleaseUnreferencedAtlasTextureSets();
    // Empties the atlas map. A set still referenced keeps its textures and its record until its
    // last output is gone (then the next ReleaseUnreferencedAtlasTextureSets frees it).
    void ReleaseAllAtlasTextureSets();

    size_t GetAtlasTextureSetCount() const { return m_AtlasTextureSets.size(); }
    AtlasTextureSet* FindAtlasTextureSet(const Hash128& atlasHash) const;

    // Debug images of one system (a kit id) for the GI debug view; main thread. The sizes and
    // pixels of types 1, 2 and 7; -1 points when the system's data or input workspace is
    // missing; the input points' lit colours, copied on the kit's update thread (this waits for
    // every queued kit command). Failures answer false, -1 or null, without a message.
    bool GetGITextureSize(const Hash128& systemId, int32_t type, int32_t& width, int32_t& height);
    bool GetGITexturePixels(const Hash128& systemId, int32_t type, ColorRGBA32* destination, size_t count);
    int32_t GetInputPointCount(const Hash128& systemId);
    bool GetInputPointColours(const Hash128& systemId, dynamic_array<GIInputPointRecord>& records);
    // A new texture the caller owns, or null. Terrains show all their chunks at once.
    Texture2D* CreateGIDebugTexture(const Hash128& systemId, int32_t type);
    // Changes whenever the image CreateGIDebugTexture would build may have changed.
    Hash128 GetGITextureContentHash(const Hash128& systemId, int32_t type) const;

    // The mapping set for the manager, else the active lightmap settings'; may be null.
    const EnlightenSceneMapping* GetSceneMapping() const;

protected:
    // The kit still solving the previous frame's update.
    virtual bool IsUpdateManagerBusy() const;

private:
    bool ReadAtlasRectangle(const EnlightenSystemInformation& system, int32_t type, int32_t width, int32_t height,
        dynamic_array<ColorRGBA32>& image);
    bool BuildTerrainImage(const EnlightenSceneMapping& mapping, const EnlightenTerrainChunksInformation& terrain,
        int32_t type, int32_t width, int32_t height, dynamic_array<ColorRGBA32>& image);
    void AddSystem(const Hash128& hash);
    // Removes the kit object of every removed element from the kit and the maps.
    void RemoveKitObjects(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff, bool probeSets);
    void DetachProbeOutput();
    void AttachProbeOutput(LightProbes& probes);
    void ReleaseUpdateManager();
    void CopyDirectionality(const Hash128& systemId, Texture2D& texture, int32_t offsetX, int32_t offsetY);
    static bool DestroySet(AtlasTextureSet* set);

    SortedIdSet<Hash128> m_MaterialRenderQueue {kMemGI};
    SortedIdSet<Hash128> m_AlbedoIssueQueue {kMemGI};
    int32_t m_AlbedoVersion = 0;
    int32_t m_OutputVersion = 0;
    GIDataStore m_DataStore;
    int32_t m_WorkerCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    RadirGPUTextureAllocator m_GPUTextureAllocator;
    const EnlightenSceneMapping* m_SceneMapping = nullptr;
    std::map<Hash128, AtlasTextureSet*> m_AtlasTextureSets;
    dynamic_array<AtlasTextureSet*> m_RetiredAtlasTextureSets {kMemGI};
    SortedIdSet<IdWithHashValue> m_LoadedSystems {kMemGI};
    std::map<Hash128, Hash128> m_IdToDataHash; // kit id -> data hash, systems and probe sets
    std::map<Hash128, AtlasedSystem*> m_KitSystems;
    std::map<Hash128, const Enlighten::RadProbeSetCore*> m_KitProbeSets;
    dynamic_array<GIProbeOutputRecord> m_ProbeOutput {kMemGI};
    InstanceID m_ProbeOutputOwner = 0; // the light probes the output is attached to
    SortedIdSet<IdWithHashValue> m_LoadedProbeSets {kMemGI};
    SortedIdSet<IdWithInstanceValue> m_LightSet {kMemGI};
    Enlighten::LightFalloffTable* m_LightFalloffTable = nullptr;
    Hash128 m_EnvironmentSignature;
    int32_t m_EnvironmentResolution = 8;
    float* m_EnvironmentBuffer = nullptr;
    size_t m_EnvironmentBufferSize = 0;
    int m_ProcessorCount = 1;
};
