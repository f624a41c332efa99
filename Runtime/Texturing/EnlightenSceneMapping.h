#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>
#include <utility>

// One renderer lit by a real-time GI system.
struct EnlightenRendererInformation
{
    PPtr<Object> renderer;
    Vector4f dynamicLightmapSTInSystem {1.0f, 1.0f, 0.0f, 0.0f}; // scale x, y, offset x, y
    int32_t systemId = -1;
    Hash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
        Vector4fTransferProxy scaleOffset {dynamicLightmapSTInSystem};
        transfer.Transfer(scaleOffset, "dynamicLightmapSTInSystem");
        transfer.Transfer(systemId, "systemId");
        transfer.Transfer(instanceHash, "instanceHash");
    }
};

// A GI system: a run of consecutive renderer entries packed into one atlas.
struct EnlightenSystemInformation
{
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rendererIndex, "rendererIndex");
        transfer.Transfer(rendererSize, "rendererSize");
        transfer.Transfer(atlasIndex, "atlasIndex");
        transfer.Transfer(atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(atlasOffsetY, "atlasOffsetY");
        transfer.Transfer(inputSystemHash, "inputSystemHash");
        transfer.Transfer(radiositySystemHash, "radiositySystemHash");
    }
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(atlasSize, "atlasSize");
        transfer.Transfer(atlasHash, "atlasHash");
        transfer.Transfer(firstSystemId, "firstSystemId");
    }
};

// A terrain lit by numChunksInX x numChunksInY consecutive systems from firstSystemId.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstSystemId, "firstSystemId");
        transfer.Transfer(numChunksInX, "numChunksInX");
        transfer.Transfer(numChunksInY, "numChunksInY");
    }
};

// The run of systems one loaded scene contributed (not stored).
struct EnlightenSceneRange
{
    uint8_t reserved[16] = {};
    int32_t sceneHandle = 0;
    int32_t firstSystem = 0;
    int32_t systemCount = 0;
};

// Where a renderer's lightmap lies in its system's atlas; answers false when the renderer keeps
// no lightmap transform of its own.
using RendererLightmapScaleOffsetQuery = bool (*)(const void* renderer, Vector4f& scaleOffset);

// Which real-time GI system lights each renderer, which atlas each system is packed into, and how
// terrains split into systems; one per scene file, merged when scenes load additively and split
// again when they unload. Main thread only.
class EnlightenSceneMapping
{
public:
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Renderers, "m_Renderers");
        transfer.Transfer(m_Systems, "m_Systems");
        transfer.Transfer(m_Probesets, "m_Probesets");
        transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
        transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
        if constexpr (TransferFunction::kIsReading)
            RebuildRendererIndex();
    }

    const EnlightenRendererInformation* GetSystemRenderer(int systemIndex) const;
    int GetSystemRendererCount(int systemIndex) const;
    const EnlightenRendererInformation* FindRenderer(InstanceID renderer) const;
    Hash128 GetInputSystemHashOfRenderer(InstanceID renderer) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const;
    int FindSceneRange(int sceneHandle) const;
    bool FindTerrainChunks(InstanceID renderer, int& firstSystem, int& chunksX, int& chunksY) const;
    bool GetTerrainChunkScaleOffset(Vector4f& scaleOffset, InstanceID renderer, const Hash128& inputSystemHash) const;
    bool FindTerrainChunksBySystemHash(int& chunksX, int& chunksY, const Hash128& inputSystemHash) const;
    int FindSystemByInputHash(const Hash128& hash) const;
    const EnlightenSystemInformation* GetSystemByInputHash(const Hash128& hash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlasByInputHash(const Hash128& hash) const;
    static Vector4f GetRendererDynamicLightmapST(
        const void* renderer, RendererLightmapScaleOffsetQuery query, const EnlightenRendererInformation& info);

    void SetSingleSceneRange(int sceneHandle);
    static void AppendSceneRange(int sceneHandle, int firstSystem, int systemCount, dynamic_array<EnlightenSceneRange>& ranges);
    void AppendSceneData(int sceneHandle, const EnlightenSceneMapping& other);
    // Removes the range and all it holds; answers (end of the removed atlases, -removed atlas
    // count) for the caller's own atlas indices, or (-1, 0) when the range was the last one.
    std::pair<int32_t, int32_t> RemoveSceneData(int rangeIndex);
    void RebuildRendererIndex();

    dynamic_array<EnlightenRendererInformation>& GetRenderers() { return m_Renderers; }
    const dynamic_array<EnlightenRendererInformation>& GetRenderers() const { return m_Renderers; }
    dynamic_array<EnlightenSystemInformation>& GetSystems() { return m_Systems; }
    const dynamic_array<EnlightenSystemInformation>& GetSystems() const { return m_Systems; }
    dynamic_array<Hash128>& GetProbesets() { return m_Probesets; }
    dynamic_array<EnlightenSystemAtlasInformation>& GetSystemAtlases() { return m_SystemAtlases; }
    const dynamic_array<EnlightenSystemAtlasInformation>& GetSystemAtlases() const { return m_SystemAtlases; }
    dynamic_array<EnlightenTerrainChunksInformation>& GetTerrainChunks() { return m_TerrainChunks; }
    const dynamic_array<EnlightenTerrainChunksInformation>& GetTerrainChunks() const { return m_TerrainChunks; }
    const dynamic_array<EnlightenSceneRange>& GetSceneRanges() const { return m_SceneRanges; }

private:
    dynamic_array<EnlightenRendererInformation> m_Renderers {kMemGI};
    dynamic_array<EnlightenSystemInformation> m_Systems {kMemGI};
    dynamic_array<Hash128> m_Probesets {kMemGI};
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases {kMemGI};
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks {kMemGI};
    dynamic_array<EnlightenSceneRange> m_SceneRanges {kMemGI};
    dynamic_array<std::pair<InstanceID, int32_t>> m_RendererIndex {kMemGI}; // sorted by id, unique
};

// The first range of a range array (any record with a `sceneHandle`) with that handle, or -1.
template<class Range> int FindSceneRangeIn(const dynamic_array<Range>& ranges, int sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].sceneHandle == sceneHandle)
            return int(i);
    }
    return -1;
}
