#include "Runtime/Device/GLES/GLCapsDetectGLES.h"

#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <cstdio>

namespace
{
int ClampedLimit(GLInterfaceGLES& gl, GLenum parameter, int maximum)
{
    return std::min(int(gl.GetInteger(parameter)), maximum);
}

void DetectGLVersion(GLInterfaceGLES& gl, GraphicsCapsGLES& caps)
{
    const char* version = GetGLString(gl, 2);
    int major = 0, minor = 0;
    if (version != nullptr)
        std::sscanf(version, "OpenGL ES %d.%d", &major, &minor);
    caps.glMajorVersion = major;
    caps.glMinorVersion = minor;
    caps.glesVersion = major;
}

void DetectTextureCaps(GLInterfaceGLES& gl, int level, GraphicsCapsGLES& caps)
{
    const GLEntryPointsGLES& t = gl.gl;
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);
    auto ext = [&gl](const char* name) { return HasGLExtension(gl, name); };

    caps.maxTextureUnits = ClampedLimit(gl, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32);
    caps.maxTextureUnitsForDelete = caps.maxTextureUnits;
    const bool anisotropic = !caps.forceClamped && ext("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisotropy = anisotropic ? std::max(1, int(gl.GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT))) : 1;
    caps.hasAnisotropicFiltering = caps.maxAnisotropy > 1;
    caps.hasMipLodBias = desktop;
    caps.hasTextureMaxLevel = level == 1 ? ext("GL_APPLE_texture_max_level") : true;
    caps.hasTextureBaseLevel = level != 1;
    caps.has3DTextures = (level == 1 ? ext("GL_OES_texture_3D") : true) && t.glTexImage3D != nullptr;
    caps.hasSRGBTextures = desktop || es3 || ext("GL_EXT_sRGB") || ext("GL_EXT_texture_sRGB");
    caps.hasSRGBDecodeControl = ext("GL_EXT_texture_sRGB_decode");
    caps.hasSRGBS3TC = ext("GL_NV_sRGB_formats");
    caps.hasSRGBPVRTC = IsApiLevelES(level) && ext("GL_EXT_pvrtc_sRGB");
    const bool storage = es3 || (level >= 10 && level <= 13) ||
        (!caps.forceClamped && (ext("GL_ARB_texture_storage") || ext("GL_EXT_texture_storage")));
    caps.hasTextureStorage = storage && t.glTexStorage2D != nullptr;
    if (es3 || (level >= 7 && level <= 13))
        caps.bgraSupport = 2;
    else if (level == 6)
        caps.bgraSupport = 1;
    else if (ext("GL_ARB_texture_swizzle") || ext("GL_EXT_texture_swizzle"))
        caps.bgraSupport = 2;
    else if (ext("GL_APPLE_texture_format_BGRA8888") || ext("GL_EXT_texture_format_BGRA8888") ||
        ext("GL_IMG_texture_format_BGRA8888"))
        caps.bgraSupport = 1;
    else
        caps.bgraSupport = 0;
    caps.hasDepth24 = level == 1 ? ext("GL_OES_depth24") : true;
    caps.hasPackedDepthStencil =
        level == 1 ? (ext("GL_OES_packed_depth_stencil") || ext("GL_EXT_packed_depth_stencil")) : true;
    caps.hasShadowCompare = level == 1 ? ext("GL_EXT_shadow_samplers") : true;
    caps.hasSamplerObjects = (es3 || (level >= 7 && level <= 13) || ext("GL_ARB_sampler_objects")) &&
        t.glGenSamplers != nullptr;
    caps.hasSeamlessCubemaps = desktop || HasCommandLineArgument("force-desktop-glcontext");
    caps.hasSparseTextures =
        (ext("GL_ARB_sparse_texture") || ext("GL_EXT_sparse_texture")) && t.glTexPageCommitment != nullptr;
    caps.hasNonlinearDepth16 = ext("GL_NV_depth_nonlinear");
    caps.hasCoverageSample = ext("GL_NV_coverage_sample");
}

void DetectBufferCaps(GLInterfaceGLES& gl, int level, GraphicsCapsGLES& caps)
{
    const GLEntryPointsGLES& t = gl.gl;
    const bool es3 = IsApiLevelES3(level);
    const bool es31 = level == 3 || level == 4;
    const bool desktop = IsApiLevelDesktop(level);
    auto ext = [&gl](const char* name) { return HasGLExtension(gl, name); };

    caps.hasInstancing =
        (desktop || es3 || ext("GL_NV_draw_instanced") || ext("GL_EXT_draw_instanced") || ext("GL_ARB_draw_instanced")) &&
        t.glDrawArraysInstanced != nullptr && t.glDrawElementsInstanced != nullptr;
    caps.hasBaseVertex = (desktop || ext("GL_EXT_draw_elements_base_vertex") ||
                             ext("GL_OES_draw_elements_base_vertex") || ext("GL_ARB_draw_elements_base_vertex")) &&
        t.glDrawElementsBaseVertex != nullptr;
    caps.hasCopyBuffer = (desktop || es3 || ext("GL_ARB_copy_buffer")) && t.glCopyBufferSubData != nullptr;
    caps.scratchBufferTarget = caps.hasCopyBuffer ? 2 : 1;
    caps.hasMapBufferRange = (desktop || es3 || ext("GL_EXT_map_buffer_range") || ext("GL_ARB_map_buffer_range")) &&
        t.glMapBufferRange != nullptr && t.glUnmapBuffer != nullptr;
    caps.hasClearBufferData =
        ((level >= 12 && level <= 13) || ext("GL_ARB_clear_buffer_object")) && t.glClearBufferData != nullptr;
    caps.hasQueryBufferObject =
        (level >= 12 && level <= 13) || ext("GL_ARB_query_buffer_object") || ext("GL_AMD_query_buffer_object");
    caps.hasIndirectParameters = ext("GL_ARB_indirect_parameters");
    caps.hasDrawIndirect =
        ((level >= 8 && level <= 13) || es31 || ext("GL_ARB_draw_indirect")) && t.glDrawArraysIndirect != nullptr;
    caps.hasFenceSync = (desktop || es3) && t.glFenceSync != nullptr && t.glClientWaitSync != nullptr;
    caps.hasUniformBuffers =
        (desktop || es3 || ext("GL_ARB_uniform_buffer_object")) && t.glBindBufferBase != nullptr;
    caps.maxUniformBufferBindings =
        caps.hasUniformBuffers ? ClampedLimit(gl, GL_MAX_UNIFORM_BUFFER_BINDINGS, GLInterfaceGLES::kUniformBufferSlots) : 0;
    caps.hasComputeAndStorageBuffers = ((level >= 11 && level <= 13) || es31) && t.glDispatchCompute != nullptr;
    caps.maxStorageBufferBindings = caps.hasComputeAndStorageBuffers
        ? ClampedLimit(gl, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, GLInterfaceGLES::kStorageBufferSlots)
        : 0;
    caps.maxAtomicCounterBufferBindings = caps.hasComputeAndStorageBuffers
        ? ClampedLimit(gl, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS, GLInterfaceGLES::kAtomicCounterSlots)
        : 0;
    if (level == 1)
        caps.maxTransformFeedbackBuffers = 0;
    else if (level >= 8 && level <= 13)
        caps.maxTransformFeedbackBuffers =
            ClampedLimit(gl, GL_MAX_TRANSFORM_FEEDBACK_BUFFERS, GLInterfaceGLES::kTransformFeedbackSlots);
    else
        caps.maxTransformFeedbackBuffers = (es3 || level == 6 || level == 7) ? 1 : 0;
    caps.hasTransformFeedbackBuffers = caps.maxTransformFeedbackBuffers > 0 && t.glBindBufferBase != nullptr;
    caps.maxVertexAttributes = ClampedLimit(gl, GL_MAX_VERTEX_ATTRIBS, GLInterfaceGLES::kAttributeCount);
    caps.hasTessellation = !(caps.forceClamped && level != 4) &&
        ((level >= 8 && level <= 13) || ext("GL_ARB_tessellation_shader") || ext("GL_OES_tessellation_shader") ||
            ext("GL_EXT_tessellation_shader")) &&
        t.glPatchParameteri != nullptr;
}

void DetectFramebufferCaps(GLInterfaceGLES& gl, int level, GraphicsCapsGLES& caps)
{
    const GLEntryPointsGLES& t = gl.gl;
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);
    auto ext = [&gl](const char* name) { return HasGLExtension(gl, name); };

    bool blit = desktop || es3;
    if (level == 1)
        blit = (ext("GL_NV_framebuffer_blit") && ext("GL_NV_read_buffer")) || ext("GL_ARB_framebuffer_blit");
    caps.hasFramebufferBlit = blit && t.glBlitFramebuffer != nullptr;
    caps.hasSeparateReadDrawFramebuffers =
        desktop || es3 || caps.hasFramebufferBlit || ext("GL_APPLE_framebuffer_multisample");
    caps.framebufferTarget = GL_FRAMEBUFFER;
    bool drawBuffers = IsApiLevelES3(level) || desktop;
    if (level == 1)
        drawBuffers = ext("WEBGL_draw_buffers") || (ext("GL_NV_draw_buffers") && ext("GL_NV_fbo_color_attachments"));
    caps.hasDrawBuffers = drawBuffers && t.glDrawBuffers != nullptr;
    caps.hasSRGBWriteControl = desktop || ext("GL_EXT_sRGB_write_control") || ext("GL_ARB_framebuffer_sRGB");
    caps.hasMultisampledRenderToTexture =
        ext("GL_EXT_multisampled_render_to_texture") || ext("GL_IMG_multisampled_render_to_texture");
    bool multisampled = es3 || desktop;
    if (level == 1)
        multisampled = !caps.forceClamped &&
            (caps.hasMultisampledRenderToTexture || ext("GL_ARB_framebuffer_object") ||
                ext("GL_APPLE_framebuffer_multisample") ||
                (ext("GL_NV_framebuffer_multisample") && ext("GL_NV_framebuffer_blit")));
    caps.hasMultisampledRenderTargets = multisampled && t.glRenderbufferStorageMultisample != nullptr;
    caps.maxSamples = caps.hasMultisampledRenderTargets ? int(gl.GetInteger(GL_MAX_SAMPLES)) : 1;
    if (caps.maxSamples <= 0)
    {
        caps.hasMultisampledRenderTargets = false;
        caps.hasMultisampledRenderToTexture = false;
        caps.maxSamples = 1;
    }
    caps.hasDebugLabels = ext("GL_EXT_debug_label") && t.glLabelObjectEXT != nullptr && t.glGetObjectLabelEXT != nullptr;
}
} // namespace

void DetectGLCapsGLES(GLInterfaceGLES& gl, int apiLevel, GraphicsCapsGLES& caps)
{
    caps.apiLevel = apiLevel;
    caps.forceClamped = HasCommandLineArgument("force-clamped");
    DetectGLVersion(gl, caps);
    DetectTextureCaps(gl, apiLevel, caps);
    DetectBufferCaps(gl, apiLevel, caps);
    DetectFramebufferCaps(gl, apiLevel, caps);
    caps.hasStencil = true;
    caps.hasTwoSidedStencil = true;
    // Neither vendor workaround applies to the drivers this back end detects today.
    caps.buffersBindToAnyTarget = false;
    caps.s3tcNoTextureStorage = false;
    caps.etcNoTextureStorage = false;
}
