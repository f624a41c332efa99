#pragma once

#include <cstdint>

class Renderer;

// What a level-of-detail group tells the renderers it lists: its index among its manager's
// groups and the levels that list a renderer. The group sets itself on its renderers
// (Renderer::SetLODGroup) and is told when one of them is destroyed.
class RendererLODGroup
{
public:
    virtual ~RendererLODGroup() = default;
    virtual int GetLODGroupIndex() const = 0;
    // Bit i: level i lists the renderer.
    virtual uint32_t GetRendererLODMask(const Renderer& renderer) const = 0;
    virtual void RemoveRenderer(Renderer& renderer) = 0;
};

// A renderer's place in its group as the scene node stores it: no group is index 0 with no
// levels, which the cull never drops by level.
struct RendererLODMask
{
    int groupIndex = 0;
    uint32_t mask = 0;
};

inline RendererLODMask GetRendererLODMask(const RendererLODGroup* group, const Renderer& renderer)
{
    if (group == nullptr)
        return {};
    return {group->GetLODGroupIndex(), group->GetRendererLODMask(renderer)};
}
