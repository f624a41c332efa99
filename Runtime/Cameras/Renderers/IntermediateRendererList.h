#pragma once

#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"

class BaseRenderer;

// Renderers made for one frame, owned by the list: a node array and a parallel bounds array in
// insertion order, read by culling like the renderer scene's. Clearing destroys the renderers.
//
// Threads: main thread; culling jobs read the arrays between the cull's start and its fence.
class IntermediateRendererList
{
public:
    IntermediateRendererList();
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    // Takes ownership; the entry's bounds are the renderer's world bounds now.
    void Add(BaseRenderer* renderer);
    // Destroys the renderers from `first` to the end (the arrays are cut first).
    void Clear(size_t first = 0);

    size_t GetCount() const { return m_Nodes.size(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};
