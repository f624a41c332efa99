/*
 * Keeps a fixed table of shader property names with a parallel array of ids, and owns a memory
 * pool and a set of splat-buffer records. RegisterTerrainShaderProperties interns the names and
 * hands two pairs of create and destroy callbacks to the start-up table, which controls when the
 * pool and records exist. Getters only read this shared state, so their results depend on that
 * order.
 */
#include "Runtime/RenderLoops/TerrainShaderProperties.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <iterator>

namespace
{
// A row's position is its public index and also selects its id. A repeated name keeps a separate
// slot, as _WindQuality does at 37 and 39, so removing a row shifts every later index.
const TerrainShaderProperty kProperties[] = {
    {"terrain base", "_MainTex"},
    {"grass and detail", "_Cutoff"},
    {"grass and detail", "_MainTex"},
    {"grass and detail", "_maxDistanceSqr"},
    {"grass and detail", "_CameraPosition"},
    {"grass and detail", "_WaveAndDistance"},
    {"grass and detail", "_WavingTint"},
    {"grass and detail", "_CameraRight"},
    {"grass and detail", "_CameraUp"},
    {"splat maps", "_Control"},
    {"splat maps", "_SpecColor"},
    {"splat maps", "_Shininess"},
    {"splat maps", "_Smoothness"},
    {"splat maps", "_SpecularTex"},
    {"splat maps", "_MetallicTex"},
    {"splat maps", "_Splat0"},
    {"splat maps", "_Splat1"},
    {"splat maps", "_Splat2"},
    {"splat maps", "_Splat3"},
    {"splat maps", "_Normal0"},
    {"splat maps", "_Normal1"},
    {"splat maps", "_Normal2"},
    {"splat maps", "_Normal3"},
    {"splat maps", "_Specular0"},
    {"splat maps", "_Specular1"},
    {"splat maps", "_Specular2"},
    {"splat maps", "_Specular3"},
    {"splat maps", "_Metallic0"},
    {"splat maps", "_Metallic1"},
    {"splat maps", "_Metallic2"},
    {"splat maps", "_Metallic3"},
    {"splat maps", "_Smoothness0"},
    {"splat maps", "_Smoothness1"},
    {"splat maps", "_Smoothness2"},
    {"splat maps", "_Smoothness3"},
    {"splat maps", "_MainTex"},
    {"wind", "_Wind"},
    {"wind", "_WindQuality"},
    {"wind", "_WindEnabled"},
    {"wind", "_WindQuality"},
    {"trees", "_TerrainTreeLightDirections0"},
    {"trees", "_TerrainTreeLightDirections1"},
    {"trees", "_TerrainTreeLightDirections2"},
    {"trees", "_TerrainTreeLightDirections3"},
    {"trees", "_TerrainTreeLightColors0"},
    {"trees", "_TerrainTreeLightColors1"},
    {"trees", "_TerrainTreeLightColors2"},
    {"trees", "_TerrainTreeLightColors3"},
    {"trees", "_TreeBillboardCameraRight"},
    {"trees", "_TreeBillboardCameraUp"},
    {"trees", "_TreeBillboardCameraFront"},
    {"trees", "_TreeBillboardCameraPos"},
    {"trees", "_TreeBillboardDistances"},
};
static_assert(std::size(kProperties) == kTerrainShaderPropertyCount, "one id per listed name");

// Each name its own id, as the renderers that would set them keep theirs.
int32_t gPropertyIDs[kTerrainShaderPropertyCount];

// No quadtree node renderer exists here; its block is sized for the record such a renderer holds.
constexpr int kQuadTreeNodeRendererBlockSize = 128;
MemoryPool* gQuadTreeNodeRendererPool = nullptr;
TerrainSplatBuffer* gSplatBuffers[kTerrainSplatBufferSlots] = {};

void CreateQuadTreeNodeRendererPool(void*)
{
    // The check keeps an existing pool if the callback runs again, instead of leaking it.
    if (gQuadTreeNodeRendererPool == nullptr)
        gQuadTreeNodeRendererPool
            = new MemoryPool(true, "QuadTreeNodeRenderer", kQuadTreeNodeRendererBlockSize, 16 * 1024, kMemRenderer);
}

void DestroyQuadTreeNodeRendererPool(void*)
{
    delete gQuadTreeNodeRendererPool;
    gQuadTreeNodeRendererPool = nullptr;
}

void CreateSplatBuffers(void*)
{
    // The loop variable is a reference to the pointer, so the assignment fills the table and not a
    // copy.
    for (TerrainSplatBuffer*& slot : gSplatBuffers)
    {
        if (slot == nullptr)
            slot = new TerrainSplatBuffer {0, nullptr};
    }
}

void DestroySplatBuffers(void*)
{
    for (TerrainSplatBuffer*& slot : gSplatBuffers)
    {
        if (slot == nullptr)
            continue;
        // Whatever fills a record must allocate its buffer under kMemRenderer, as it is freed here
        // with that label. The buffer goes first because the record holds the only pointer used to
        // reach it.
        if (slot->buffer != nullptr)
            RADIR_FREE(kMemRenderer, slot->buffer);
        delete slot;
        slot = nullptr;
    }
}
} // namespace

const TerrainShaderProperty& GetTerrainShaderProperty(int index)
{
    // The index is not checked; it must be from 0 to kTerrainShaderPropertyCount - 1.
    return kProperties[index];
}

int32_t GetTerrainShaderPropertyID(int index)
{
    return gPropertyIDs[index];
}

MemoryPool* GetQuadTreeNodeRendererPool()
{
    return gQuadTreeNodeRendererPool;
}

TerrainSplatBuffer* GetTerrainSplatBuffer(int slot)
{
    // Unlike the property getters, this accepts any number: slots 0 to 15 reach the table, while
    // -1 or 16 gives null.
    return slot >= 0 && slot < kTerrainSplatBufferSlots ? gSplatBuffers[slot] : nullptr;
}

void RegisterTerrainShaderProperties()
{
    // The flag stops a second call from resetting ids and adding the callbacks twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (int i = 0; i < kTerrainShaderPropertyCount; ++i)
    {
        // Static storage starts at zero, so the invalid mark is written before Init sees the slot.
        // Init gets the array element itself, which lasts for the whole process and can still
        // receive an id later.
        gPropertyIDs[i] = FastPropertyName::kInvalid;
        FastPropertyName::Init(gPropertyIDs[i], kProperties[i].name);
    }
    RegisterStartupShutdown(&CreateQuadTreeNodeRendererPool, &DestroyQuadTreeNodeRendererPool);
    RegisterStartupShutdown(&CreateSplatBuffers, &DestroySplatBuffers);
}
