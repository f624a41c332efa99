#pragma once

#include "Runtime/CoreServices/Jobs/JobSystem.h"

#include <cstdint>

class RenderTexture;
class ShadowMapJobHeader;
struct ShaderPassContext;

// One caster part to draw, ordered by key: bit 63 two-sided, bits 62..32 the material's sort
// id, 31..16 the low bits of the mesh handle, 13..0 the caster's depth from the camera.
struct ShadowSortRecord
{
    uint64_t key = 0;
    int32_t caster = 0;
    int64_t part = 0;
};
static_assert(sizeof(ShadowSortRecord) == 24, "the sort moves 24-byte records");

uint64_t MakeShadowSortKey(bool twoSided, int32_t materialSortID, uint32_t meshHandle, float clipDepth);
// Ascending by key; spawns up to four jobs for large lists and waits for them before returning.
// `spawnedJobs` (may be null) receives how many it spawned.
void ParallelSortShadowKeys(ShadowSortRecord* records, int count, int* spawnedJobs = nullptr);

// Takes the map from the temporary pool and draws the job's casters into it through the device's
// asynchronous execution; the pass context's property sheet is copied in and back out around it.
// Null, with the light left unshadowed, when no texture can be had.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& job, ShaderPassContext& context);
// The executed body: all faces, cascades or the spot view of the map.
void RenderShadowMapJob(void* job);
// Draws every part of the casters whose visibleMask has bit `index`, sorted; answers the count.
int RenderShadowCasters(ShadowMapJobHeader& job, int index, ShaderPassContext& context);
