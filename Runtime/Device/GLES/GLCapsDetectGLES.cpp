/*
 * Fills the global graphics capability record from the context's level, version, strings,
 * extensions, loaded entry points and limits. DetectGraphicsCapsGLES drives the work: it resets
 * the GL part of the record, settles the API level, and then runs the detectors in an order that
 * matters, because later ones read flags set by earlier ones. DetectRenderTextureFormatsGLES is a
 * separate pass that relies on that record and tests formats by building small framebuffers. Many
 * capabilities combine a level range with alternative extensions, and where a function is needed,
 * with a check that its pointer was loaded.
 */
#include "Runtime/Device/GLES/GLCapsDetectGLES.h"

#include "Platform/System/PhysicalMemory.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Limits the driver's answer from above only, so that counts meant for the interface's fixed slot
// arrays stay within them. An answer of 0 passes through unchanged.
int ClampedCapsLimit(GLInterfaceGLES& gl, GLenum parameter, int maximum)
{
    return std::min(int(gl.GetInteger(parameter)), maximum);
}

bool IsLevelIn(int level, int low, int high)
{
    // Both ends belong to the range, so 11 to 13 covers three levels.
    return level >= low && level <= high;
}

bool IsLevelES31(int level)
{
    return level == 3 || level == 4;
}

// Extension tests that clamping switches off; the "always" tests call HasGLExtension directly.
struct CapsExtensionTest
{
    GLInterfaceGLES& gl;
    bool clamped;
    // With clamping on, this answers false without looking at the extension list, so a capability
    // falls back to what the level alone grants.
    bool operator()(const char* name) const { return !clamped && HasGLExtension(gl, name); }
};

// Turns an API level into the shader level stored in the record. Levels 3 and 4 rank with 11 to 13
// at 50 and level 2 ranks with 6 to 8 at 40, while level 1 and anything unlisted end at 30.
int ShaderLevelForApiLevel(int level)
{
    if (IsLevelIn(level, 11, 13) || IsLevelES31(level))
        return 50;
    if (IsLevelIn(level, 9, 10))
        return 41;
    if (IsLevelIn(level, 6, 8) || level == 2)
        return 40;
    return 30;
}

// A desktop request is clamped to what the context offers.
int ClampDesktopApiLevel(int level, int major, int minor)
{
    // Levels up to 5 are not limited by the context version.
    if (level <= 5)
        return level;
    int highest = 13;
    // Levels 8 to 13 follow GL 4.0 to 4.5: a 4.1 context allows 8 + 1 = 9, so a request for 13
    // becomes 9 while a request for 7 stays 7. For major version 3, minor 3 and up allows 7 and
    // anything lower allows 6.
    if (major == 4)
        highest = 8 + minor;
    else if (major == 3)
        highest = minor > 2 ? 7 : 6;
    return std::min(level, highest);
}

bool HasTextureRGCaps(const CapsExtensionTest& ext, int level)
{
    if (IsApiLevelDesktop(level) || IsApiLevelES3(level))
        return true;
    return ext("GL_EXT_texture_rg") || ext("GL_ARB_texture_rg");
}

bool HasTextureStorageCaps(const CapsExtensionTest& ext, int level, int glesVersion)
{
    if (IsLevelIn(level, 10, 13) || IsApiLevelES3(level))
        return true;
    if (ext("GL_ARB_texture_storage"))
        return true;
    // On level 1 the extension alone is not enough: without GL_APPLE_texture_max_level the version
    // string must also report ES 3 or later. A driver reporting ES 2 is refused, and one reporting
    // ES 3.1 behind a level 1 context is accepted. On other levels the extension suffices.
    if (ext("GL_EXT_texture_storage"))
        return level == 1 && !HasGLExtension(ext.gl, "GL_APPLE_texture_max_level") ? glesVersion > 2 : true;
    return false;
}

bool HasDrawBuffersCaps(GLInterfaceGLES& gl, int level)
{
    if (IsApiLevelES3(level) || IsApiLevelDesktop(level))
        return true;
    // The WebGL extension stands alone, while the NV route needs both halves: one to select
    // several outputs and one to attach them. These tests ignore clamping.
    if (level == 1)
        return HasGLExtension(gl, "WEBGL_draw_buffers")
            || (HasGLExtension(gl, "GL_NV_draw_buffers") && HasGLExtension(gl, "GL_NV_fbo_color_attachments"));
    return false;
}

void DetectVendorCaps(GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    const char* renderer = caps.rendererName.c_str();
    const char* vendor = caps.vendorName.c_str();
    // Matching is a case-sensitive substring search, so the word counts wherever it stands. GPU
    // families are looked up in the renderer string, except the last two, which come from the
    // vendor string.
    auto has = [](const char* text, const char* word) { return std::strstr(text, word) != nullptr; };
    g.isPowerVR = has(renderer, "PowerVR");
    g.isMali = has(renderer, "Mali");
    g.isAdreno = has(renderer, "Adreno");
    g.isTegra = has(renderer, "Tegra");
    g.isIntel = has(renderer, "Intel");
    g.isAMD = has(renderer, "AMD") || has(renderer, "ATI");
    g.isVivante = has(vendor, "Vivante");
    g.isNvidia = has(vendor, "NVIDIA");
    // The tile-memory path (clear at load) is taken on every GPU.
    g.isPowerVR = true;
    g.discardAtLoad = g.isAdreno;
    g.clearAtLoad = g.isPowerVR || g.isMali;
}

void DetectTextureCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    const GLEntryPointsGLES& t = gl.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    // Unlike ext, this looks at the extension list even when clamping is on; choosing between the
    // two decides whether a capability survives a clamped run.
    auto always = [&gl](const char* name) { return HasGLExtension(gl, name); };
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);

    // The level or the extensions promise the feature, and the pointer test confirms that the call
    // can be made. Without the second half a driver that advertises more than it exports would
    // lead to a call through null. The same pattern recurs below.
    caps.supportsComputeShaders = (IsLevelIn(level, 11, 13) || IsLevelES31(level)
                                      || (ext("GL_ARB_compute_shader") && ext("GL_ARB_shader_image_load_store")
                                          && ext("GL_ARB_shader_storage_buffer_object")))
        && t.glDispatchCompute != nullptr;
    g.hasDrawIndirect = (IsLevelIn(level, 8, 13) || IsLevelES31(level) || ext("GL_ARB_draw_indirect"))
        && t.glDrawArraysIndirect != nullptr;
    g.hasBaseVertex = (desktop || ext("GL_EXT_draw_elements_base_vertex") || ext("GL_OES_draw_elements_base_vertex")
                          || ext("GL_ARB_draw_elements_base_vertex"))
        && t.glDrawElementsBaseVertex != nullptr;
    g.hasMultiDrawIndirect
        = IsLevelIn(level, 11, 13) || ext("GL_EXT_multi_draw_indirect") || ext("GL_ARB_multi_draw_indirect");
    caps.supportsInstancing = (desktop || es3 || ext("GL_NV_draw_instanced") || ext("GL_EXT_draw_instanced")
                                  || ext("GL_ARB_draw_instanced"))
        && t.glDrawArraysInstanced != nullptr && t.glDrawElementsInstanced != nullptr;

    PrintToConsole("Renderer: %s\n", caps.rendererName.c_str());
    PrintToConsole("Vendor:   %s\n", caps.vendorName.c_str());
    PrintToConsole("Version:  %s\n", caps.apiVersionText.c_str());
    PrintToConsole("GLES:     %d\n", g.glesVersion);
    const CoreString extensions = GetGLExtensionString(gl);
    if (extensions.empty())
        PrintToConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else if (IsVerboseConsole())
        PrintWordsToConsole(extensions.c_str(), 100);

    g.hasDirectStateAccess = level == 13 || ext("GL_ARB_direct_state_access");
    caps.hasMultisampledRenderToTexture
        = ext("GL_EXT_multisampled_render_to_texture") || ext("GL_IMG_multisampled_render_to_texture");
    g.hasSRGBTextures = desktop || es3 || ext("GL_EXT_sRGB") || ext("GL_EXT_texture_sRGB");
    g.hasSRGBDecodeControl = ext("GL_EXT_texture_sRGB_decode");
    caps.hasS3TC = ext("GL_EXT_texture_compression_s3tc") || ext("WEBGL_compressed_texture_s3tc")
        || ext("WEBKIT_WEBGL_compressed_texture_s3tc");
    // On desktop the sRGB variants follow plain S3TC support, while other levels must name their
    // own extension.
    g.hasSRGBS3TC = desktop ? caps.hasS3TC : always("GL_NV_sRGB_formats");
    g.hasSRGBPVRTC = IsApiLevelES(level) && always("GL_EXT_pvrtc_sRGB");
    caps.hasMipLodBias = desktop;
    caps.supportsMipMaxLevel = level == 1 ? always("GL_APPLE_texture_max_level") : true;
    g.hasTextureBaseLevel = level != 1;
    // Level 1 gets 2 only with one of the two extensions and otherwise 1; the other levels always
    // get 2. Render textures share the value.
    int npot = 2;
    if (level == 1)
        npot = ext("GL_OES_texture_npot") || ext("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotSupport = npot;
    caps.npotRenderTextureSupport = npot;
    g.hasTextureStorage = HasTextureStorageCaps(ext, level, g.glesVersion) && t.glTexStorage2D != nullptr;
    // Marks storage that came through an extension on a level 1 context, so it has to follow the
    // line that settles hasTextureStorage.
    g.hasTextureStorageES2 = level == 1 && g.hasTextureStorage;
    g.hasMultisampleTextures = desktop || IsLevelES31(level) || ext("GL_ARB_texture_multisample");
    caps.sparseTextureSupport
        = (ext("GL_ARB_sparse_texture") || ext("GL_EXT_sparse_texture")) && t.glTexPageCommitment != nullptr ? 1 : 0;
    // The first match wins, so the swizzle extensions are tested before the BGRA ones: a level 1
    // context with both gets 2, not 1. DetectTextureFormatCapsGLES tells the values apart: format
    // 14 accepts anything but 0, while format 9 needs exactly 2.
    if (es3 || IsLevelIn(level, 7, 13))
        g.bgraSupport = 2;
    else if (level == 6)
        g.bgraSupport = 1;
    else if (ext("GL_ARB_texture_swizzle") || ext("GL_EXT_texture_swizzle"))
        g.bgraSupport = 2;
    else if (ext("GL_APPLE_texture_format_BGRA8888") || ext("GL_EXT_texture_format_BGRA8888")
        || ext("GL_IMG_texture_format_BGRA8888"))
        g.bgraSupport = 1;
    else
        g.bgraSupport = 0;
    g.isOpenGLES = !desktop;
    caps.supports3DTextures = (level == 1 ? always("GL_OES_texture_3D") : true) && t.glTexImage3D != nullptr;
    g.hasHalfFloatFiltering
        = level != 1 || always("GL_OES_texture_half_float_linear") || always("GL_ARB_texture_float");
    // Stricter than the half-float test above: ES 3 filters half-float textures in core, but
    // 32-bit float textures still need the extension there.
    g.hasFloatFiltering = desktop || always("GL_OES_texture_float_linear") || always("GL_ARB_texture_float");
    g.isNotES = !IsApiLevelES(level);
    g.hasSeamlessCubemaps = desktop || HasCommandLineArgument("force-desktop-glcontext");
    g.hasStencilTexturing = IsLevelIn(level, 11, 13) || IsLevelES31(level) || ext("GL_ARB_stencil_texturing");
    g.hasSamplerObjects
        = (IsLevelIn(level, 7, 13) || es3 || ext("GL_ARB_sampler_objects")) && t.glGenSamplers != nullptr;
    g.hasInternalFormatQuery = IsLevelIn(level, 11, 13) || ext("GL_ARB_internalformat_query2");
    caps.supports3DRenderTextures = caps.supports3DTextures && caps.supportsComputeShaders;
    // On level 1 only Adreno has to name the cube map extension; other GPUs are taken to support
    // it. This reads isAdreno, so the vendor flags must be set before.
    if (level == 1)
        caps.supportsDepthCubeTextures = !g.isAdreno || always("GL_OES_depth_texture_cube_map");
    else
        caps.supportsDepthCubeTextures = es3 || desktop;
    caps.supportsDepthRenderTexture = level == 1
        ? always("GL_OES_depth_texture") || always("GL_GOOGLE_depth_texture") || always("WEBGL_depth_texture")
            || always("GL_WEBGL_depth_texture") || always("GL_ARB_depth_texture")
        : true;
    if (level == 1)
        g.hasPackedDepthStencil = always("GL_OES_packed_depth_stencil") || always("GL_EXT_packed_depth_stencil");
    else
        g.hasPackedDepthStencil = es3 || desktop;
    // A combined texture is offered only if all three parts hold, so this line must come after
    // them.
    caps.supportsDepthStencilTexture
        = caps.supportsDepthRenderTexture && caps.supportsDepthCubeTextures && g.hasPackedDepthStencil;
}

void DetectFramebufferCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    const GLEntryPointsGLES& t = gl.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    auto always = [&gl](const char* name) { return HasGLExtension(gl, name); };
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);

    g.hasInvalidateFramebuffer = IsLevelIn(level, 11, 13) || es3 || ext("GL_ARB_invalidate_subdata")
        || ext("GL_EXT_discard_framebuffer");
    bool blit = desktop || es3;
    // The NV route needs two extensions, as a blit also has to select its read buffer. On level 1
    // this replaces the level-based answer.
    if (level == 1)
        blit = (ext("GL_NV_framebuffer_blit") && ext("GL_NV_read_buffer")) || ext("GL_ARB_framebuffer_blit");
    g.hasFramebufferBlit = blit && t.glBlitFramebuffer != nullptr;
    // Any context that can blit must have distinct read and draw targets; the Apple multisample
    // extension brings them without a general blit.
    g.hasSeparateReadDrawFramebuffers
        = desktop || es3 || g.hasFramebufferBlit || always("GL_APPLE_framebuffer_multisample");
    g.hasScaledMultisampleResolve = ext("GL_EXT_framebuffer_multisample_blit_scaled");
    g.hasDrawBuffers = HasDrawBuffersCaps(gl, level) && t.glDrawBuffers != nullptr;
    // Kept between 1 and 8: a driver reporting 16 gives 8, and one reporting 0 still gives 1.
    // Without glDrawBuffers there is a single target and the limit is not queried.
    caps.maxRenderTargets
        = g.hasDrawBuffers ? std::clamp(int(gl.GetInteger(GL_MAX_COLOR_ATTACHMENTS)), 1, 8) : 1;
    g.hasDepth24 = level == 1 ? always("GL_OES_depth24") : true;
    caps.allowsDeferredShading = level != 1;
    caps.isOpenGLES2 = level == 1;
    caps.isDesktopGLCore = desktop;
    g.hasSRGBWriteControl = desktop || ext("GL_EXT_sRGB_write_control") || ext("GL_ARB_framebuffer_sRGB");
    // sRGB writing can be switched where the context has sRGB formats and write control: what the
    // linear colour space needs (the texture caps are detected before these).
    caps.hasSRGBBlitControl = g.hasSRGBTextures && g.hasSRGBWriteControl;
    g.hasClearDepthf = IsLevelIn(level, 1, 4) || IsLevelIn(level, 9, 13) || ext("GL_ARB_ES2_compatibility");
    caps.supportsNativeShadowMaps = level == 1 ? always("GL_EXT_shadow_samplers") : true;
    caps.supportsShadowSamplers = caps.supportsNativeShadowMaps;
    // Vivante binds through the draw target, but only where separate targets exist, since
    // GL_DRAW_FRAMEBUFFER would otherwise be an invalid enumerant.
    g.framebufferTarget
        = g.hasSeparateReadDrawFramebuffers && g.isVivante ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
}

void DetectBufferCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    const GLEntryPointsGLES& t = gl.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    auto always = [&gl](const char* name) { return HasGLExtension(gl, name); };
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);

    g.hasMapBuffer = (desktop || ext("GL_OES_mapbuffer") || ext("GL_ARB_vertex_buffer_object"))
        && t.glMapBuffer != nullptr && t.glUnmapBuffer != nullptr;
    // DrawBufferGLES chooses between mapping and its staging copy by this flag, and
    // ClearBufferRange uses it for its fallback. Both also unmap, so the unmap pointer is required
    // as well.
    g.hasMapBufferRange = (desktop || es3 || ext("GL_EXT_map_buffer_range") || ext("GL_ARB_map_buffer_range"))
        && t.glMapBufferRange != nullptr && t.glUnmapBuffer != nullptr;
    g.hasCopyBuffer = (desktop || es3 || ext("GL_ARB_copy_buffer")) && t.glCopyBufferSubData != nullptr;
    // The numbers agree with the m_Buffers entries DeleteBuffer uses: 2 is the copy-write target
    // and 1 the array buffer, which exists in every context.
    g.scratchBufferTarget = g.hasCopyBuffer ? 2 : 1;
    caps.supportsHalfFloatVertices = desktop || es3 || ext("GL_OES_vertex_half_float");
    g.needsDefaultVertexArray = desktop || IsLevelES31(level);
    g.hasIndirectParameters = ext("GL_ARB_indirect_parameters");
    g.hasQueryBufferObject
        = IsLevelIn(level, 12, 13) || ext("GL_ARB_query_buffer_object") || ext("GL_AMD_query_buffer_object");
    g.hasClearBufferData
        = (IsLevelIn(level, 12, 13) || ext("GL_ARB_clear_buffer_object")) && t.glClearBufferData != nullptr;
    g.hasES3Compatibility = desktop && always("GL_ARB_ES3_compatibility");
    g.hasES31Compatibility = desktop && always("GL_ARB_ES3_1_compatibility");
    g.hasShaderTextureLod = level == 1 ? always("GL_EXT_shader_texture_lod") : true;
    caps.isOpenGLESFamily = IsApiLevelES(level);
    g.hasFenceSync = (desktop || es3) && t.glFenceSync != nullptr && t.glClientWaitSync != nullptr;
    g.needsProgramPointSize = desktop || es3;
    // Clamping does not reach level 4 here. The geometry, tessellation and advanced blend tests
    // use this flag with always, in place of ext, to get that exception.
    const bool clampedAway = g.forceClamped && level != 4;
    g.hasGeometryShaders = desktop
        || (!clampedAway
            && (always("GL_ARB_geometry_shader4") || always("GL_OES_geometry_shader")
                || always("GL_EXT_geometry_shader")));
    // Desktop levels 8 and up have tessellation in core; other levels need an extension that
    // clamping has not ruled out. Either way glPatchParameteri must be loaded.
    g.hasTessellation = (IsLevelIn(level, 8, 13)
                            || (!clampedAway
                                && (always("GL_ARB_tessellation_shader") || always("GL_OES_tessellation_shader")
                                    || always("GL_EXT_tessellation_shader"))))
        && t.glPatchParameteri != nullptr;
    g.hasBufferStorage
        = IsLevelIn(level, 12, 13) || ext("GL_ARB_buffer_storage") || ext("GL_EXT_buffer_storage");
    g.hasUniformBuffers
        = (desktop || es3 || ext("GL_ARB_uniform_buffer_object")) && t.glBindBufferBase != nullptr;
    // Kept apart from hasUniformBuffers so that Adreno still reports the feature and its limits,
    // while code asking for usable ones is told no.
    g.hasUsableUniformBuffers = g.hasUniformBuffers && !g.isAdreno;
    caps.blendMinMax = level == 1 ? always("GL_EXT_blend_minmax") : true;
    // The coherent variant below goes through ext, so it is clamped on level 4 too, unlike this
    // one.
    caps.blendAdvancedOps = !clampedAway
        && (always("GL_KHR_blend_equation_advanced") || always("GL_NV_blend_equation_advanced"));
    caps.blendAdvancedCoherent
        = ext("GL_KHR_blend_equation_advanced_coherent") || ext("GL_NV_blend_equation_advanced_coherent");
    g.hasPolygonMode = desktop;
    caps.supportsTimerQuery = IsLevelIn(level, 7, 13) || ext("GL_ARB_timer_query") || ext("GL_NV_timer_query")
        || ext("GL_EXT_disjoint_timer_query") || ext("GL_INTEL_timer_query");
    g.hasDisjointTimerQuery = ext("GL_EXT_disjoint_timer_query");
    g.hasDebugLabels
        = always("GL_EXT_debug_label") && t.glLabelObjectEXT != nullptr && t.glGetObjectLabelEXT != nullptr;
    g.hasNonlinearDepth16 = ext("GL_NV_depth_nonlinear");
    g.hasCoverageSample = ext("GL_NV_coverage_sample");
}

void DetectLimitCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    const bool desktop = IsApiLevelDesktop(level);

    caps.maxTextureImageUnits = ClampedCapsLimit(gl, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32);
    caps.maxTextureCoords = caps.maxTextureImageUnits;
    caps.maxTextureUnitsForDelete = caps.maxTextureImageUnits;
    g.hasVertexTextures = gl.GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0;
    caps.maxTextureSize = gl.GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubemapSize = gl.GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = gl.GetInteger(GL_MAX_RENDERBUFFER_SIZE);
    const bool anisotropic
        = ext("GL_EXT_texture_filter_anisotropic") || ext("WEBKIT_EXT_texture_filter_anisotropic");
    // The limit is queried only if the extension is there, because the enumerant is an error
    // otherwise. The value 1 stands for no anisotropy, so the support flag below needs more than
    // 1.
    caps.maxAnisotropy = anisotropic ? std::max(1, int(gl.GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT))) : 1;
    caps.supportsAnisotropicFiltering = caps.maxAnisotropy > 1;
    g.maxVertexAttributes = ClampedCapsLimit(gl, GL_MAX_VERTEX_ATTRIBS, GLInterfaceGLES::kAttributeCount);
    // ES 2 reports this limit in four-component vectors, the other levels in single components.
    // Multiplying by 4 brings both to one unit: 256 vectors become 1024 components.
    g.maxVertexUniformComponents = level == 1 ? gl.GetInteger(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                              : gl.GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    // These enumerants are valid only with the feature, so contexts without it skip the queries
    // and keep the values of the freshly reset record.
    if (g.hasUniformBuffers)
    {
        g.maxUniformBlockSize = gl.GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
        g.maxUniformBufferBindings
            = ClampedCapsLimit(gl, GL_MAX_UNIFORM_BUFFER_BINDINGS, GLInterfaceGLES::kUniformBufferSlots);
    }
    if (caps.supportsComputeShaders)
    {
        g.maxStorageBufferBindings
            = ClampedCapsLimit(gl, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, GLInterfaceGLES::kStorageBufferSlots);
        g.maxAtomicCounterBufferBindings
            = ClampedCapsLimit(gl, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS, GLInterfaceGLES::kAtomicCounterSlots);
    }
    const int feedbackSlots = GLInterfaceGLES::kTransformFeedbackSlots;
    // Level 1 has no feedback buffers. Levels with several separate ones query the driver up to
    // the slot count, and the remaining ES 3 levels and levels 6 and 7 are held to 1. The
    // extension test comes before that fallback, so level 7 with GL_ARB_transform_feedback3 gets
    // the queried number.
    if (level == 1)
        g.maxTransformFeedbackBuffers = 0;
    else if (IsLevelIn(level, 8, 13) || ext("GL_ARB_transform_feedback3"))
        g.maxTransformFeedbackBuffers = ClampedCapsLimit(gl, GL_MAX_TRANSFORM_FEEDBACK_BUFFERS, feedbackSlots);
    else
        g.maxTransformFeedbackBuffers = IsApiLevelES3(level) || level == 6 || level == 7 ? 1 : 0;
    caps.supportsTransformFeedback = g.maxTransformFeedbackBuffers > 0 && gl.gl.glBindBufferBase != nullptr;
    caps.supportsStereo = desktop && gl.GetInteger(GL_STEREO) == 1;
    // Major and minor are joined into one number for the comparison: 4.5 gives 45 and passes, 4.4
    // gives 44 and does not.
    g.needsFramebufferRestoreAfterSampleQuery = g.glMajorVersion * 10 + g.glMinorVersion >= 45 && g.isAMD;
    // Intel and AMD need this even with the compatibility extension, which settles the matter for
    // other desktop drivers.
    g.needsDrawBufferNone = desktop && (!HasGLExtension(gl, "GL_ARB_ES2_compatibility") || g.isIntel || g.isAMD);
    g.hasImplementationColorRead = IsApiLevelES(level)
        || ((IsLevelIn(level, 9, 13) || ext("GL_ARB_ES2_compatibility")) && !g.isIntel);
    g.highPrecisionFragment = level == 1 ? g.isTegra || g.isAdreno : true;
    g.buffersBindToAnyTarget = g.isMali;
    g.s3tcNoTextureStorage = g.isVivante;
    g.etcNoTextureStorage = false;
}

void DetectMultisampleCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    // This ext is a plain lookup that ignores clamping, unlike the object of the same name in the
    // other detectors; that is why the level 1 test below checks forceClamped itself.
    const GraphicsCapsGL& g = caps.gl;
    auto ext = [&gl](const char* name) { return HasGLExtension(gl, name); };
    bool multisampled = IsApiLevelES3(level) || IsApiLevelDesktop(level);
    if (level == 1)
        multisampled = !g.forceClamped
            && (caps.hasMultisampledRenderToTexture || ext("GL_ARB_framebuffer_object")
                || ext("GL_APPLE_framebuffer_multisample")
                || (ext("GL_NV_framebuffer_multisample") && ext("GL_NV_framebuffer_blit")));
    caps.supportsRenderTextureMSAA = multisampled && gl.gl.glRenderbufferStorageMultisample != nullptr;
    // One sample means no multisampling, and it stays the answer on both early returns below.
    caps.gl.maxSamples = 1;
    if (!caps.supportsRenderTextureMSAA)
        return;
    // The IMG extension has its own enumerant for the sample limit, so the query must match the
    // extension the driver offers.
    const GLenum query
        = ext("GL_IMG_multisampled_render_to_texture") ? GL_MAX_SAMPLES_IMG : GLenum(GL_MAX_SAMPLES);
    const int samples = gl.GetInteger(query);
    // A driver may list the feature and still report no samples. Both flags are then withdrawn, so
    // this detector must run before SetGeneralCapNamesGLES copies the second one.
    if (samples <= 0)
    {
        caps.supportsRenderTextureMSAA = false;
        caps.hasMultisampledRenderToTexture = false;
        return;
    }
    caps.gl.maxSamples = samples;
}

void DetectTextureFormatCapsGLES(GLInterfaceGLES& gl, int level, GraphicsCaps& caps)
{
    const GraphicsCapsGL& g = caps.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    const bool es3 = IsApiLevelES3(level);
    const bool desktop = IsApiLevelDesktop(level);
    // Formats the table does not name keep the record's defaults.
    bool* f = caps.supportsTextureFormat;

    f[10] = ext("GL_EXT_texture_compression_dxt1") || ext("GL_ANGLE_texture_compression_dxt1");
    f[11] = ext("GL_CHROMIUM_texture_compression_dxt3") || ext("GL_ANGLE_texture_compression_dxt3");
    f[12] = ext("GL_CHROMIUM_texture_compression_dxt5") || ext("GL_ANGLE_texture_compression_dxt5");
    const bool pvrtc = ext("GL_IMG_texture_compression_pvrtc") || ext("WEBGL_compressed_texture_pvrtc");
    for (int id = 30; id <= 33; ++id)
        f[id] = pvrtc;
    // AMD is left out even where the level includes these formats in core.
    const bool etc2 = !g.isAMD
        && (IsLevelIn(level, 11, 13) || es3 || ext("GL_ARB_ES3_compatibility")
            || ext("WEBGL_compressed_texture_es3"));
    // ETC2 decoders also read ETC1 data, so ETC2 support is enough for this format; etc2 must be
    // computed first.
    f[34] = ext("GL_OES_compressed_ETC1_RGB8_texture") || ext("WEBGL_compressed_texture_etc1") || etc2;
    f[35] = f[36] = ext("GL_AMD_compressed_ATC_texture") || ext("GL_ATI_texture_compression_atitc")
        || ext("WEBGL_compressed_texture_atc");
    for (int id = 41; id <= 47; ++id)
        f[id] = etc2;
    // ASTC gets the same level 4 exception from clamping, so the extension list is asked directly.
    const bool astcAllowed = !g.forceClamped || level == 4;
    const bool astc = astcAllowed
        && (HasGLExtension(gl, "GL_KHR_texture_compression_astc_ldr")
            || HasGLExtension(gl, "WEBGL_compressed_texture_astc_ldr"));
    for (int id = 48; id <= 59; ++id)
        f[id] = astc;
    const bool textureRG = HasTextureRGCaps(ext, level);
    const bool halfTextures = desktop || es3 || ext("GL_OES_texture_half_float") || ext("GL_ARB_texture_float");
    const bool floatTextures = desktop || es3 || ext("GL_OES_texture_float") || ext("GL_ARB_texture_float");
    // The formats with one or two channels need both the component type and the RG layouts; the
    // next line needs the type alone. The 32-bit set below follows the same rule.
    f[15] = f[16] = halfTextures && textureRG;
    f[17] = halfTextures;
    f[18] = f[19] = floatTextures && textureRG;
    f[20] = floatTextures;
    const bool norm16 = !IsApiLevelES(level) || HasGLExtension(gl, "GL_EXT_texture_norm16");
    f[9] = g.bgraSupport == 2 && norm16;
    f[7] = true;
    f[8] = desktop;
    f[14] = g.bgraSupport != 0;
    f[2] = f[5] = f[6] = false;

    // The whole array is cleared first, since the code below only ever sets entries to true and
    // values of an earlier detection would otherwise remain.
    std::fill(caps.supportsRandomWriteFormat, caps.supportsRandomWriteFormat + GraphicsCaps::kRenderTextureFormatSlots,
        false);
    if (caps.supportsComputeShaders)
    {
        // The first list holds for any context with compute shaders; desktop levels add the
        // second.
        for (int id : {0, 2, 11, 14, 17, 19})
            caps.supportsRandomWriteFormat[id] = true;
        if (desktop)
            for (int id : {8, 12, 13, 15, 16, 18})
                caps.supportsRandomWriteFormat[id] = true;
    }
}

// Sets answers that do not depend on the context. Some of them live in caps.gl, so this must run
// after DetectGraphicsCapsGLES has reset that part, or they would be lost.
void SetFixedCapsGLES(GraphicsCaps& caps)
{
    caps.skipRenderTextureFlip = true;
    caps.hasStencil = true;
    caps.hasTwoSidedStencil = true;
    caps.blendUsesColorFactors = true;
    caps.blendSeparateAlpha = true;
    caps.blendSubtract = true;
    caps.supportsMipmappedRenderTextures = true;
    caps.supportsRenderTextures = true;
    caps.supportsRenderToCubemap = true;
    // A viewport smaller than the target is cleared with a quad: a device clear takes it whole.
    caps.supportsViewportClear = false;
    caps.backEndInternalFlag = true;
    caps.gfxFlagsBit10 = true;
    caps.renderLoopFlag = true;
    caps.prePassFlag = true;
    caps.gl.canRenderToMipLevels = true;
    caps.gl.usesKHRDebug = false;
    caps.gl.hasDebugOutput = false;
    caps.gl.useMappedDynamicVBO = false;
    caps.gl.hasES2Compatibility = false;
    caps.gl.hasProgramBinary = false;
    caps.gl.hasProgramBinaryRetrievable = false;
}

// Several slots of the record carry a general name for readers outside the device and the
// device's own name (read by the GL code). Matched by what each rule says, not by position.
void SetGeneralCapNamesGLES(GraphicsCaps& caps)
{
    caps.fallbackVertexChannels = uint32_t(caps.shaderFeatureBits); // normal, colour, tangent
    caps.supportsNonES2Features = caps.allowsDeferredShading; // level is not OpenGL ES 2
    caps.desktopClassFeatures = caps.hasMipLodBias; // desktop levels
    caps.supportsMSAAResolve = caps.hasMultisampledRenderToTexture;
    caps.uploadFormatFlag = caps.hasS3TC; // decoded pixels may be compressed on load
    caps.gfxFlagsBit9 = caps.hasSRGBBlitControl;
    // This is a copy and not an alias: a change to the random-write array after this loop does not
    // show up here.
    for (int id = 0; id < GraphicsCaps::kRenderTextureFormatSlots; ++id)
        caps.furtherFormatFlags[id] = caps.supportsRandomWriteFormat[id];
}

// Tests a format by attaching a small texture of it to a framebuffer and asking GL whether the
// result is complete. It calls the entry points directly, past the interface's binding helpers,
// and leaves the 2D texture and framebuffer bindings at 0, so a caller must not expect its earlier
// bindings to survive.
bool IsRenderTextureProbeComplete(GLInterfaceGLES& gl, int renderTextureFormat)
{
    // A format without a row in the table counts as unsupported, and the check keeps the lookup
    // below within the table.
    const uint32_t row = gl.tables.FormatRowForRenderTexture(renderTextureFormat, false);
    if (row >= uint32_t(kFormatRowCountGLES))
        return false;
    const FormatDescGLES& desc = gl.tables.FormatDesc(row);
    const GLEntryPointsGLES& t = gl.gl;
    GLuint texture = 0, framebuffer = 0;
    t.glGenTextures(1, &texture);
    t.glBindTexture(GL_TEXTURE_2D, texture);
    // Null pixels only allocate storage: completeness depends on the format and size, not on the
    // contents.
    t.glTexImage2D(GL_TEXTURE_2D, 0, GLint(desc.internalFormat), 16, 16, 0, desc.format, desc.type, nullptr);
    t.glGenFramebuffers(1, &framebuffer);
    t.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    t.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = t.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Both objects are unbound before they are deleted, and the status was read beforehand, while
    // the attachment still existed.
    t.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    t.glBindTexture(GL_TEXTURE_2D, 0);
    t.glDeleteFramebuffers(1, &framebuffer);
    t.glDeleteTextures(1, &texture);
    return complete;
}
} // namespace

// Estimates video memory as a quarter of physical memory, after rounding that up to a power of
// two: 3000 becomes 4096 and gives 1024, and an exact 4096 gives 1024 as well. The division is on
// integers, so anything up to 2 MB gives 0.
float VideoMemoryMBForPhysicalGLES(int physicalMemoryMB)
{
    int power = 1;
    while (power < physicalMemoryMB)
        power *= 2;
    return float(power / 4);
}

// Splits the version string at spaces into at most four words. "OpenGL ES 3.2 build 7" gives
// "OpenGL", "ES", "3.2" and "build 7", so glesVersion is 3 and the driver text is "build 7". Any
// other form, such as "4.5.0 build 7", leaves glesVersion at 0 and the driver text at "n/a".
void ParseGLVersionStringGLES(const char* version, GraphicsCaps& caps)
{
    GraphicsCapsGL& g = caps.gl;
    // A null version is treated as an empty string, which yields no words and keeps the defaults
    // set below.
    const std::string text = version != nullptr ? version : "";
    caps.driverVersionText = "n/a";
    g.glesVersion = 0;
    std::string words[4];
    int count = 0;
    size_t at = 0;
    while (count < 4 && at < text.size())
    {
        if (text[at] == ' ')
        {
            ++at;
            continue;
        }
        // The fourth word takes the rest of the text with its spaces, because driver descriptions
        // often contain several words.
        if (count == 3)
        {
            words[count++] = text.substr(at);
            break;
        }
        const size_t end = std::min(text.find(' ', at), text.size());
        words[count++] = text.substr(at, end - at);
        at = end;
    }
    if (count >= 3 && words[0] == "OpenGL" && words[1] == "ES")
    {
        // Conversion stops at the point, so only the major number is kept: "3.2" becomes 3.
        g.glesVersion = std::atoi(words[2].c_str());
        if (count == 4)
            caps.driverVersionText = words[3].c_str();
    }
    // The prefix is added only where the driver left it out, as desktop contexts do, so the full
    // text starts the same way for both.
    caps.fullVersionText = words[0] == "OpenGL" ? text.c_str() : ("OpenGL " + text).c_str();
}

// Needs a current context with its entry points loaded. The level goes in as a request and comes
// back clamped, so the caller must use the returned value. A negative memory size means that the
// system is asked instead.
void DetectGraphicsCapsGLES(GLInterfaceGLES& gl, int& apiLevel, int physicalMemoryMB)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    GraphicsCapsGL& g = caps.gl;
    // Only the GL part starts afresh; the other fields keep their values unless a step below
    // assigns them.
    g = GraphicsCapsGL {};
    // ES 2 has no integer queries for the version, so its numbers are written directly.
    if (apiLevel == 1)
    {
        g.glMajorVersion = 2;
        g.glMinorVersion = 0;
    }
    else
    {
        g.glMajorVersion = gl.GetInteger(GL_MAJOR_VERSION);
        g.glMinorVersion = gl.GetInteger(GL_MINOR_VERSION);
    }
    // Must follow the version queries, which it depends on, and precede everything that reads the
    // level.
    apiLevel = ClampDesktopApiLevel(apiLevel, g.glMajorVersion, g.glMinorVersion);
    const int level = apiLevel;
    g.apiLevel = level;
    caps.shaderLevel = ShaderLevelForApiLevel(level);
    caps.shaderFeatureBits = 134;

    auto text = [&gl](int selector) {
        const char* value = GetGLString(gl, selector);
        // A null answer from the driver becomes an empty string, so the vendor and renderer
        // searches have valid text to work on.
        return CoreString(value != nullptr ? value : "");
    };
    caps.vendorName = text(0);
    caps.rendererName = text(1);
    caps.apiVersionText = text(2);
    // The detectors copy this flag when they build their extension test, so it has to be set
    // before the first of them runs.
    g.forceClamped = HasCommandLineArgument("force-clamped");
    ParseGLVersionStringGLES(caps.apiVersionText.c_str(), caps);

    SetFixedCapsGLES(caps);
    g.defaultRenderTextureFormat = 0;
    if (!IsApiLevelDesktop(level))
    {
        // Only a 5-6-5 default framebuffer changes the default format from 0 to 4; desktop levels
        // do not look at the bits.
        const FramebufferBitsGLES bits = gl.ReadFramebufferBits();
        if (bits.red == 5 && bits.green == 6 && bits.blue == 5)
            g.defaultRenderTextureFormat = 4;
    }

    // The vendor flags come before the detectors, several of which make exceptions for a GPU
    // family.
    DetectVendorCaps(caps);
    caps.videoMemoryMB
        = VideoMemoryMBForPhysicalGLES(physicalMemoryMB >= 0 ? physicalMemoryMB : GetPhysicalMemoryMB());

    if (IsApiLevelDesktop(level))
        g.shaderApiTags[0] = "glcore ";
    else if (level == 1)
        g.shaderApiTags[0] = "gles ";
    else
        g.shaderApiTags[0] = "gles3 ";
    g.shaderApiTagCount = 1;

    // The order is fixed by what each step reads. Framebuffer caps need the sRGB texture flag,
    // limits need the compute and uniform buffer flags, and the format table needs the BGRA level.
    // The general names come last because they copy finished values.
    DetectTextureCapsGLES(gl, level, caps);
    DetectFramebufferCapsGLES(gl, level, caps);
    DetectBufferCapsGLES(gl, level, caps);
    DetectLimitCapsGLES(gl, level, caps);
    DetectMultisampleCapsGLES(gl, level, caps);
    DetectTextureFormatCapsGLES(gl, level, caps);
    SetGeneralCapNamesGLES(caps);
}

// Fills the render texture formats once DetectGraphicsCapsGLES has set the flags read here; the
// probes also need the interface's format tables. The level passed in should be the clamped one.
// Entries not assigned below, such as 7 and 9, keep their values.
void DetectRenderTextureFormatsGLES(GLInterfaceGLES& gl, int apiLevel)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGL& g = caps.gl;
    const CapsExtensionTest ext {gl, g.forceClamped};
    const bool core = IsApiLevelDesktop(apiLevel) || IsApiLevelES3(apiLevel);
    const bool floatBuffers = core || ext("GL_EXT_color_buffer_float") || ext("GL_ARB_texture_float")
        || ext("WEBGL_color_buffer_float");
    const bool halfBuffers = core || ext("GL_EXT_color_buffer_half_float") || ext("GL_ARB_texture_float");
    // Every level but 1 has this packed type in core, and on level 1 the extension is looked up
    // even with clamping on.
    const bool packed1010102 = apiLevel != 1 || HasGLExtension(gl, "GL_EXT_texture_type_2_10_10_10_REV");
    const bool textureRG = HasTextureRGCaps(ext, apiLevel);
    auto probe = [&gl](int format) { return IsRenderTextureProbeComplete(gl, format); };

    bool* r = caps.supportsRenderTextureFormat;
    r[0] = true;
    r[1] = caps.supportsDepthRenderTexture;
    // The capability is tested first, so a format the context does not claim is never probed.
    // Claiming it is not enough either, as the framebuffer must also turn out complete.
    r[2] = halfBuffers && probe(2);
    r[3] = caps.supportsNativeShadowMaps;
    for (int format : {4, 5, 6})
        r[format] = probe(format);
    r[8] = packed1010102 && probe(8);
    r[10] = false;
    r[11] = floatBuffers && probe(11);
    r[12] = textureRG && floatBuffers && probe(12);
    r[14] = textureRG && floatBuffers && probe(14);
    r[13] = textureRG && halfBuffers && probe(13);
    r[15] = textureRG && halfBuffers && probe(15);
    r[16] = textureRG;
    // Level 1 gets false for these without a probe.
    for (int format : {17, 18, 19})
        r[format] = apiLevel != 1 && probe(format);
}
