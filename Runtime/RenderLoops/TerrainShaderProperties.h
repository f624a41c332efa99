#pragma once

#include <cstdint>

// The shader-facing names of terrain, grass, detail and tree rendering, reserved although no
// terrain renderer exists here, and the pools such renderers would draw from.

constexpr int kTerrainShaderPropertyCount = 53;
constexpr int kTerrainSplatBufferSlots = 16;

struct TerrainShaderProperty
{
    const char* group;
    const char* name;
};

// The names in their table order (a name may appear in more than one group).
const TerrainShaderProperty& GetTerrainShaderProperty(int index);
// Its id: -1 until interned.
int32_t GetTerrainShaderPropertyID(int index);

// One record of the splat-buffer table: empty until a terrain renderer fills it.
struct TerrainSplatBuffer
{
    int32_t count;
    void* buffer;
};

class MemoryPool;
// Both null before the start-up entries run and after the shut-down entries.
MemoryPool* GetQuadTreeNodeRendererPool();
TerrainSplatBuffer* GetTerrainSplatBuffer(int slot);

// Interns the names (queued until the property registry exists) and adds the pools' start-up and
// shut-down entries; once per process.
void RegisterTerrainShaderProperties();
