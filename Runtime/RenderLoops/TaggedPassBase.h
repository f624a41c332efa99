#pragma once

#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/RenderLoops/RenderObject.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

class BaseRenderer;
class GfxDevice;
class RenderNodeBatcher;
struct CullingOutput;
struct ShaderPassContext;
struct VisibleNode;

// Groups draws by subshader, static batch, coarse depth (bits 22-31 of the float: sign, exponent
// and the top mantissa bit) and material.
inline uint32_t MakeReplacementPassKey(int subShader, int32_t staticBatchIndex, float depth, int32_t materialID)
{
    const uint32_t depthBits = std::bit_cast<uint32_t>(depth);
    return (uint32_t(subShader) << 27) | ((uint32_t(staticBatchIndex) & 0xFFu) << 19) | ((depthBits >> 13) & 0x7FE00u)
        | ((uint32_t(materialID >> 1) & 0x1Fu) << 4);
}

// One material slot a replacement or depth pass considers: the visible node, the slot and the
// object's view depth.
struct TaggedPassSlot
{
    const VisibleNode* node = nullptr;
    int materialIndex = 0;
    float depth = 0.0f;
};

// What the replacement and depth passes share: the render nodes of the renderers they draw (one
// per renderer however many of its materials are drawn), a copy of the global shader state taken
// when the pass was scheduled, and the camera's view. Built on the main thread, sorted by jobs,
// drawn by the device's asynchronous execution after `sortFence`, which reads nothing else.
// Job-temporary memory; created with one reference, released through the device.
class TaggedPassBase : public ThreadSharedObject
{
public:
    TaggedPassBase() = default;
    ~TaggedPassBase() override;

    // The node of the slot's renderer, added on first use with the visible node's matrix; -1 when
    // the renderer adds none.
    int FindOrAddNode(const CullingOutput& output, const VisibleNode& node, int32_t tagID);
    // Copies the global state the draw body starts from, and the camera's view.
    void SaveGlobals(const ShaderPassContext& globals, const Matrix4x4f& view);
    // The draw body's start: the saved state into `globals`, the batcher on this pass's nodes and
    // the camera's view on the device.
    void BeginDraw(ShaderPassContext& globals, RenderNodeBatcher& batcher, GfxDevice& device) const;

    RenderNodeQueue renderNodes {kMemTempJobAlloc};
    ShaderKeywordSet keywords;
    ShaderPropertySheet properties {kMemTempJobAlloc};
    JobWaitHandle sortFence;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;

private:
    std::unordered_map<const BaseRenderer*, int> m_NodeOfRenderer;
};

// Allocates a pass object in job-temporary memory (one reference).
template<class T> T* CreateTaggedPass()
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemTempJobAlloc, 0, __FILE__, __LINE__);
    return new (memory) T();
}
// Drops the builder's reference through the device (or directly without one).
void ReleaseTaggedPass(TaggedPassBase* pass);

// Every material slot of every visible node, at the view depth of its bounds centre.
void CollectVisibleNodeSlots(
    const CullingOutput& output, const Matrix4x4f& worldToCamera, dynamic_array<TaggedPassSlot>& slots);
// One slot per render object, at its sort distance.
void CollectRenderObjectSlots(const dynamic_array<RenderObject>& objects, dynamic_array<TaggedPassSlot>& slots);
// Where a culled renderer sits in the culled lists, from its entry in `output.visibleNodes`.
void FindCulledListEntry(const CullingOutput& output, const VisibleNode& node, int& listIndex, int& nodeIndex);
// The view depth of a world point: row 2 of the world-to-camera matrix.
float ViewDepthOf(const Matrix4x4f& worldToCamera, const Vector3f& point);
