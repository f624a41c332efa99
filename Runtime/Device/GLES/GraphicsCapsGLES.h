#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

// The capability fields the GL foundation reads, named as in the shader system's GraphicsCaps
// record. The record itself lives with the shader system; until the GL device is built on it, the
// GL foundation keeps this one process-wide copy, filled by DetectGLCapsGLES.
struct GraphicsCapsGLES
{
    // Device-independent part.
    int maxTextureUnits = 8;
    int maxTextureUnitsForDelete = 8;
    int maxAnisotropy = 1;
    bool hasAnisotropicFiltering = false;
    bool hasMipLodBias = false;
    bool hasTextureMaxLevel = false;
    bool hasMultisampledRenderTargets = false;
    bool hasMultisampledRenderToTexture = false;
    bool has3DTextures = false;
    bool hasInstancing = false;
    bool hasComputeAndStorageBuffers = false;
    bool hasStencil = true;
    bool hasShadowCompare = false;
    bool hasTwoSidedStencil = true;
    bool hasTransformFeedbackBuffers = false;
    bool hasSparseTextures = false;

    // GL part.
    int apiLevel = 0;
    bool forceClamped = false;
    int maxVertexAttributes = 8;
    int maxSamples = 1;
    int maxUniformBufferBindings = 0;
    int maxTransformFeedbackBuffers = 0;
    int maxStorageBufferBindings = 0;
    int maxAtomicCounterBufferBindings = 0;
    int glesVersion = 0;
    int scratchBufferTarget = 1;
    bool hasSRGBTextures = false;
    bool hasSRGBDecodeControl = false;
    bool hasSRGBS3TC = false;
    bool hasSRGBPVRTC = false;
    bool hasTessellation = false;
    bool hasUniformBuffers = false;
    bool hasDebugLabels = false;
    bool hasFramebufferBlit = false;
    bool hasSeparateReadDrawFramebuffers = false;
    GLenum framebufferTarget = GL_FRAMEBUFFER;
    bool hasSRGBWriteControl = false;
    bool hasDrawBuffers = false;
    bool hasDepth24 = false;
    int bgraSupport = 0;
    bool hasTextureStorage = false;
    bool hasTextureBaseLevel = false;
    bool hasSeamlessCubemaps = false;
    bool hasSamplerObjects = false;
    bool hasMapBufferRange = false;
    bool hasQueryBufferObject = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasClearBufferData = false;
    bool hasDrawIndirect = false;
    bool hasBaseVertex = false;
    bool hasPackedDepthStencil = false;
    bool hasFenceSync = false;
    bool etcNoTextureStorage = false;
    bool s3tcNoTextureStorage = false;
    bool buffersBindToAnyTarget = false;
    bool hasNonlinearDepth16 = false;
    bool hasCoverageSample = false;
    bool forceProgramRebind = false;
    int glMajorVersion = 0;
    int glMinorVersion = 0;
};

GraphicsCapsGLES& GetGraphicsCapsGLES();

// API levels (ApiLevelGLES): 1 GL ES 2.0, 2 GL ES 3.0, 3-4 GL ES 3.1, 6-13 desktop core profiles.
inline bool IsApiLevelES(int level)
{
    return level >= 1 && level <= 4;
}
inline bool IsApiLevelES3(int level)
{
    return level >= 2 && level <= 4;
}
inline bool IsApiLevelDesktop(int level)
{
    return level >= 6 && level <= 13;
}
