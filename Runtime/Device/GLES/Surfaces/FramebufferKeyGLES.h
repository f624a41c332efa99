#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

struct RenderTargetSetup;
struct RenderSurfaceGLES;

// What makes two render-target set-ups the same GL framebuffer: the colour and depth objects
// attached, the mip level and the cube face. Surfaces without an API object attach nothing.
struct FramebufferKeyGLES
{
    static constexpr int kMaxColors = 8;

    uint32_t colorCount = 0;
    uint32_t colorTextures[kMaxColors] = {};
    GLuint colorRenderbuffers[kMaxColors] = {};
    uint32_t depthTexture = 0;
    GLuint depthRenderbuffer = 0;
    GLuint depthStencilRenderbuffer = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    bool hasDepth = false;

    static FramebufferKeyGLES FromSetup(const RenderTargetSetup& setup);

    // Depth fields count only when both keys have depth.
    static int Compare(const FramebufferKeyGLES& a, const FramebufferKeyGLES& b);
    bool operator<(const FramebufferKeyGLES& other) const { return Compare(*this, other) < 0; }
    bool operator==(const FramebufferKeyGLES& other) const { return Compare(*this, other) == 0; }

    bool UsesSurface(const RenderSurfaceGLES& surface) const;
    bool UsesTexture(uint32_t textureID) const;
    bool UsesRenderbuffer(GLuint renderbuffer) const;
};
