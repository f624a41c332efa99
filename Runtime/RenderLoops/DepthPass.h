#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/RenderLoops/RenderObject.h"
#include "Runtime/RenderLoops/TaggedPassBase.h"

#include <cstdint>

class Shader;

struct DepthPassEntry
{
    uint32_t key = 0;
    int32_t nodeIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr; // the replacement shader, else the material's
    int32_t materialIndex = 0;
    float lodFade = 0.0f;
};

// Draws the shadow-caster pass of each object's (or the replacement shader's) subshader into the
// current depth target, batching runs of equal state.
class DepthPass : public TaggedPassBase
{
public:
    dynamic_array<DepthPassEntry> entries {kMemTempJobAlloc};
    // Flush before a node that cannot batch even under an unchanged state: set for the objects
    // the deferred loops leave over.
    bool leftover = false;
};

// Every material slot of every visible node. Without a replacement each material's own shader
// casts; transparent materials (queue above 2500), shadows-only renderers and slots without a
// shadow-caster pass are left out.
void ScheduleDepthPass(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover,
    const ShaderPassContext& globals);
// One slot per render object, at its sort distance.
void ScheduleDepthPass(const CullingOutput& output, const dynamic_array<RenderObject>& objects,
    const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover, const ShaderPassContext& globals);

// The pass of the given slots, unsorted; the tests read it before drawing.
DepthPass* BuildDepthPass(const CullingOutput& output, const TaggedPassSlot* slots, size_t count,
    const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover, const ShaderPassContext& globals);
// Sorts by key in jobs, hands the pass to the device's asynchronous execution and drops the
// builder's reference.
void SubmitDepthPass(DepthPass* pass);
// The draw body the device runs.
void RenderDepthPassJob(void* pass);
