/*
 * Reduces a render-target set-up to the GL names, mip level and cube face that tell framebuffers
 * apart, and gives these keys an order and an equality. The framebuffer manager finds a cached
 * framebuffer by key, and uses the Uses queries to pick out the cached framebuffers that must go
 * when a surface or one of its GL objects is deleted. A name of zero stands for an empty slot.
 */
#include "Runtime/Device/GLES/Surfaces/FramebufferKeyGLES.h"

#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/RenderTargetSetup.h"

namespace
{
template<typename T> int CompareFramebufferKeyField(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

FramebufferKeyGLES FramebufferKeyGLES::FromSetup(const RenderTargetSetup& setup)
{
    FramebufferKeyGLES key;
    int count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxColors ? kMaxColors : setup.colorCount);
    // A lone colour without an API object counts as no colour, so such a set-up gets the same key
    // as one with a colour count of zero. With two or more colours the count stays and the slot
    // keeps its zeros, because the index is also the attachment point.
    if (count == 1 && !HasSurfaceAPIObject(setup.color[0]))
        count = 0;
    key.colorCount = uint32_t(count);
    for (int i = 0; i < count; ++i)
    {
        const RenderSurfaceBase* color = setup.color[i];
        if (!HasSurfaceAPIObject(color))
            continue;
        key.colorTextures[i] = uint32_t(color->textureID);
        key.colorRenderbuffers[i] = AsSurfaceGLES(color)->renderbuffer;
    }
    if (HasSurfaceAPIObject(setup.depthSurface))
    {
        const RenderSurfaceGLES* depth = AsSurfaceGLES(setup.depthSurface);
        key.hasDepth = true;
        key.depthTexture = uint32_t(depth->textureID);
        key.depthRenderbuffer = depth->renderbuffer;
        key.depthStencilRenderbuffer = depth->stencilRenderbuffer;
    }
    key.mipLevel = setup.mipLevel;
    key.cubeFace = setup.cubeFace;
    return key;
}

int FramebufferKeyGLES::Compare(const FramebufferKeyGLES& a, const FramebufferKeyGLES& b)
{
    // Counts come first, so the loop below only meets keys with equal counts and its bound holds
    // for both.
    if (int c = CompareFramebufferKeyField(a.colorCount, b.colorCount))
        return c;
    for (uint32_t i = 0; i < a.colorCount && i < kMaxColors; ++i)
    {
        if (int c = CompareFramebufferKeyField(a.colorTextures[i], b.colorTextures[i]))
            return c;
        if (int c = CompareFramebufferKeyField(a.colorRenderbuffers[i], b.colorRenderbuffers[i]))
            return c;
    }
    if (int c = CompareFramebufferKeyField(a.hasDepth, b.hasDepth))
        return c;
    if (a.hasDepth && b.hasDepth)
    {
        if (int c = CompareFramebufferKeyField(a.depthRenderbuffer, b.depthRenderbuffer))
            return c;
        if (int c = CompareFramebufferKeyField(a.depthTexture, b.depthTexture))
            return c;
        if (int c = CompareFramebufferKeyField(a.depthStencilRenderbuffer, b.depthStencilRenderbuffer))
            return c;
    }
    if (int c = CompareFramebufferKeyField(a.mipLevel, b.mipLevel))
        return c;
    return CompareFramebufferKeyField(a.cubeFace, b.cubeFace);
}

bool FramebufferKeyGLES::UsesSurface(const RenderSurfaceGLES& surface) const
{
    const uint32_t texture = uint32_t(surface.textureID);
    for (uint32_t i = 0; i < colorCount && i < kMaxColors; ++i)
    {
        // Zero names are left out of the match; otherwise a surface without a renderbuffer would
        // match a texture-backed slot, whose renderbuffer field may be zero.
        if ((texture != 0 && colorTextures[i] == texture)
            || (surface.renderbuffer != 0 && colorRenderbuffers[i] == surface.renderbuffer))
            return true;
    }
    if (!hasDepth)
        return false;
    return (texture != 0 && depthTexture == texture)
        || (surface.renderbuffer != 0 && depthRenderbuffer == surface.renderbuffer)
        || (surface.stencilRenderbuffer != 0 && depthStencilRenderbuffer == surface.stencilRenderbuffer);
}

bool FramebufferKeyGLES::UsesTexture(uint32_t textureID) const
{
    // Zero is not filtered here and would match an empty slot; the manager's deferred lists hold
    // non-zero names only.
    for (uint32_t i = 0; i < colorCount && i < kMaxColors; ++i)
        if (colorTextures[i] == textureID)
            return true;
    return hasDepth && depthTexture == textureID;
}

bool FramebufferKeyGLES::UsesRenderbuffer(GLuint renderbuffer) const
{
    for (uint32_t i = 0; i < colorCount && i < kMaxColors; ++i)
        if (colorRenderbuffers[i] == renderbuffer)
            return true;
    return hasDepth
        && (depthRenderbuffer == renderbuffer || depthStencilRenderbuffer == renderbuffer);
}
