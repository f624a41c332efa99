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
