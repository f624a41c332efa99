/*
 * Keeps one-frame renderers and their bounds in two parallel arrays and deletes them on Clear or
 * destruction. Layer and bounds are copied in Add, so later changes to the renderer do not reach
 * them.
 */
#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"

#include "Runtime/Cameras/Renderers/BaseRenderer.h"

IntermediateRendererList::IntermediateRendererList()
    : m_Nodes(kMemDynamicArray)
    , m_Bounds(kMemDynamicArray)
{
}

IntermediateRendererList::~IntermediateRendererList()
{
    Clear(0);
}

void IntermediateRendererList::Add(BaseRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRendererList::Clear(size_t first)
{
    const size_t count = m_Nodes.size();
    // With 5 entries, Clear(3) keeps 0 to 2 and deletes 3 and 4; Clear(5) does nothing.
    if (first >= count)
        return;
    // Cut first: a destructor that reaches the list again must not find the dying entries.
    dynamic_array<BaseRenderer*> dying(kMemTempAlloc);
    dying.reserve(count - first);
    for (size_t i = first; i < count; ++i)
        dying.push_back(m_Nodes[i].renderer);
    m_Nodes.resize_initialized(first);
    m_Bounds.resize_initialized(first);
    for (BaseRenderer* renderer : dying)
        delete renderer;
}
