#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/RenderLoops/RenderObject.h"
#include "Runtime/RenderLoops/TaggedPassBase.h"

#include <cstdint>

class Shader;

struct ReplacementPassEntry
{
    uint32_t key = 0;
    int32_t nodeIndex = 0;
    int32_t subShaderIndex = 0; // of the replacement shader
    Shader* shader = nullptr; // the replacement shader
    int32_t materialIndex = 0;
    float lodFade = 0.0f;
    uint32_t rendererSortKey = 0; // sorting layer and order
    uint16_t sortingFudge = 0;
};

// Draws every object with the subshader of a replacement shader whose tag value matches the
// material's, every pass of it; nothing is batched.
class ReplacementPass : public TaggedPassBase
{
public:
    dynamic_array<ReplacementPassEntry> entries {kMemTempJobAlloc};
};

// Every material slot of every visible node; an empty tag name asks for no tag.
void ScheduleReplacementPass(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader& replacement,
    const char* tagName, const ShaderPassContext& globals);
// One slot per render object, at its sort distance.
void ScheduleReplacementPass(const CullingOutput& output, const dynamic_array<RenderObject>& objects,
    const Matrix4x4f& worldToCamera, Shader& replacement, const char* tagName, const ShaderPassContext& globals);

// The pass of the given slots, unsorted; the tests read it before drawing.
ReplacementPass* BuildReplacementPass(const CullingOutput& output, const TaggedPassSlot* slots, size_t count,
    const Matrix4x4f& worldToCamera, Shader& replacement, int32_t tagID, const ShaderPassContext& globals);
// Renderer sort key up, then key up, then sorting fudge down.
bool CompareReplacementPassEntries(const ReplacementPassEntry& a, const ReplacementPassEntry& b);
// Sorts in jobs, hands the pass to the device's asynchronous execution and drops the builder's
// reference.
void SubmitReplacementPass(ReplacementPass* pass);
// The draw body the device runs.
void RenderReplacementPassJob(void* pass);
