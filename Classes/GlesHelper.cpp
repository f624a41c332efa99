/*
 * Builds, switches, presents and frees the OpenGL ES storage behind a display. A surface has a
 * system framebuffer over the drawable, a separate target when the rendering size differs or a
 * texture cache is wanted, and a multisampled framebuffer in front when samples are asked for. The
 * engine draws into the frontmost one, and PreparePresentGLES carries the picture back to the
 * system buffer for PresentGLES to show. Builders run in the order system, target, depth, engine
 * buffers, each relying on names or formats left by the earlier ones. A GL name of 0 means the
 * object does not exist, and much of the branching here rests on that. The builders and releasers
 * work inside a ContextScopeGLES, which puts the caller's context back.
 */
#include "Classes/GlesHelper.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/RadirAppController.h"
#include "Classes/Video/CVTextureCache.h"
#include "Platform/GLContext/DrawableLayer.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/Media/PixelBuffer.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <cstdio>

namespace
{
// The GL calls of the host, resolved on first use from the GL library (core names) or EGL
// (extension names). Main thread only.
struct HostGLEntryPoints
{
    // GetError and the three extension functions are tested for null before they are called; the
    // others are called directly. RenderbufferStorageMultisample, BlitFramebuffer and
    // InvalidateFramebuffer belong to OpenGL ES 3 and are reached only behind IsES3.
    PFNGLGETERRORPROC GetError;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC RenderbufferStorageMultisampleAPPLE;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLGENTEXTURESPROC GenTextures;
    PFNGLDELETETEXTURESPROC DeleteTextures;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLTEXPARAMETERIPROC TexParameteri;
    PFNGLTEXIMAGE2DPROC TexImage2D;
    PFNGLGETINTEGERVPROC GetIntegerv;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC ResolveMultisampleFramebufferAPPLE;
    PFNGLINVALIDATEFRAMEBUFFERPROC InvalidateFramebuffer;
    PFNGLDISCARDFRAMEBUFFEREXTPROC DiscardFramebufferEXT;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLCLEARPROC Clear;
    PFNGLFINISHPROC Finish;
    PFNGLISENABLEDPROC IsEnabled;
    PFNGLENABLEPROC Enable;
    PFNGLDISABLEPROC Disable;
    PFNGLGETBOOLEANVPROC GetBooleanv;
    PFNGLCOLORMASKPROC ColorMask;
};

// The function type is deduced from the field, and nothing checks it against the name, so each
// string must match its field exactly.
template<class Function> void Resolve(Function& function, const char* name, bool extension)
{
    function = reinterpret_cast<Function>(extension ? GetGLExtensionProcAddress(name) : GetGLLibraryProcAddress(name));
}

const HostGLEntryPoints& GL()
{
    // The lambda runs once, on the first call, and its table is kept for the rest of the process.
    static const HostGLEntryPoints s_GL = []
    {
        HostGLEntryPoints gl = {};
        Resolve(gl.GetError, "glGetError", false);
        Resolve(gl.GenRenderbuffers, "glGenRenderbuffers", false);
        Resolve(gl.DeleteRenderbuffers, "glDeleteRenderbuffers", false);
        Resolve(gl.BindRenderbuffer, "glBindRenderbuffer", false);
        Resolve(gl.RenderbufferStorage, "glRenderbufferStorage", false);
        Resolve(gl.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample", false);
        Resolve(gl.RenderbufferStorageMultisampleAPPLE, "glRenderbufferStorageMultisampleAPPLE", true);
        Resolve(gl.GenFramebuffers, "glGenFramebuffers", false);
        Resolve(gl.DeleteFramebuffers, "glDeleteFramebuffers", false);
        Resolve(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer", false);
        Resolve(gl.FramebufferTexture2D, "glFramebufferTexture2D", false);
        Resolve(gl.GenTextures, "glGenTextures", false);
        Resolve(gl.DeleteTextures, "glDeleteTextures", false);
        Resolve(gl.BindTexture, "glBindTexture", false);
        Resolve(gl.TexParameteri, "glTexParameteri", false);
        Resolve(gl.TexImage2D, "glTexImage2D", false);
        Resolve(gl.GetIntegerv, "glGetIntegerv", false);
        Resolve(gl.BlitFramebuffer, "glBlitFramebuffer", false);
        Resolve(gl.ResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE", true);
        Resolve(gl.InvalidateFramebuffer, "glInvalidateFramebuffer", false);
        Resolve(gl.DiscardFramebufferEXT, "glDiscardFramebufferEXT", true);
        Resolve(gl.CheckFramebufferStatus, "glCheckFramebufferStatus", false);
        Resolve(gl.Clear, "glClear", false);
        Resolve(gl.Finish, "glFinish", false);
        Resolve(gl.IsEnabled, "glIsEnabled", false);
        Resolve(gl.Enable, "glEnable", false);
        Resolve(gl.Disable, "glDisable", false);
        Resolve(gl.GetBooleanv, "glGetBooleanv", false);
        Resolve(gl.ColorMask, "glColorMask", false);
        return gl;
    }();
    return s_GL;
}

// Starts zeroed, so until InitRenderingGLES has run there is no discarding and depth buffers come
// without stencil.
GLESSurfaceCapabilities s_Capabilities = {};

bool IsES3(const RadirDisplaySurfaceGLES* surface)
{
    return surface->api >= apiOpenGLES3;
}

bool UsesMSAA(const RadirDisplaySurfaceGLES* surface)
{
    // Counts of 0 and 1 both mean no multisampling; 4 means multisampling, but only where it is
    // supported.
    return GetHostState().msaaSupported && surface->sampleCount > 1;
}

// The framebuffer the engine renders into: the first of MSAA, target and system that exists.
uint32_t EngineFramebuffer(const RadirDisplaySurfaceGLES* surface)
{
    return surface->msaaFramebuffer != 0  ? surface->msaaFramebuffer
        : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                          : surface->systemFramebuffer;
}

// Allocates for the renderbuffer bound at the moment, so the caller binds it first. The size is
// the target's, not the system's, because the engine renders at the target's size.
void MultisampleStorage(const RadirDisplaySurfaceGLES* surface, GLenum format)
{
    const HostGLEntryPoints& gl = GL();
    if (IsES3(surface))
        GLES_CHK(gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, surface->sampleCount, format,
            GLsizei(surface->targetWidth), GLsizei(surface->targetHeight)));
    else if (gl.RenderbufferStorageMultisampleAPPLE != nullptr)
        GLES_CHK(gl.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface->sampleCount, format,
            GLsizei(surface->targetWidth), GLsizei(surface->targetHeight)));
}

// glInvalidateFramebuffer on GL ES 3, the discard extension on GL ES 2 when it exists.
void Discard(const RadirDisplaySurfaceGLES* surface, GLenum target, GLsizei count, const GLenum* attachments)
{
    const HostGLEntryPoints& gl = GL();
    if (IsES3(surface))
        GLES_CHK(gl.InvalidateFramebuffer(target, count, attachments));
    else if (s_Capabilities.discardSupported && gl.DiscardFramebufferEXT != nullptr)
        GLES_CHK(gl.DiscardFramebufferEXT(target, count, attachments));
}

void ResolveMSAA(RadirDisplaySurfaceGLES* surface)
{
    static const GLenum kDepthAndStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    // Without a separate target the samples are resolved straight into the system framebuffer.
    const uint32_t destination
        = surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
    // The first argument picks the binding: 1 for reading, 0 for drawing. Both resolve calls below
    // take their source and destination from these bindings.
    HostApiBindFramebufferGLES(1, surface->msaaFramebuffer);
    HostApiBindFramebufferGLES(0, destination);
    // Only colour is resolved, so depth and stencil can be dropped now, which spares the GPU from
    // storing them. Colour must stay until the resolve has read it.
    Discard(surface, GL_READ_FRAMEBUFFER, 2, kDepthAndStencil);
    const HostGLEntryPoints& gl = GL();
    const GLint width = GLint(surface->targetWidth);
    const GLint height = GLint(surface->targetHeight);
    // A multisample resolve through a blit may not scale, so both rectangles are the same. That
    // fits without a target as well, since the target and system sizes are then equal.
    if (IsES3(surface))
        GLES_CHK(gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    else if (gl.ResolveMultisampleFramebufferAPPLE != nullptr)
        GLES_CHK(gl.ResolveMultisampleFramebufferAPPLE());
}

// The capture reads the engine's current target. A multisampled frame was just resolved into the
// target (or system) buffer, so the read is pointed there rather than resolving it a second time.
void CaptureResolvedFrame(RadirDisplaySurfaceGLES* surface)
{
    // Three cases: no multisampling gives null, multisampling with a target gives the resolved
    // target, and multisampling alone gives the system buffer.
    RenderSurfaceBase* resolved = !UsesMSAA(surface) ? nullptr
        : surface->resolvedColorBuffer != nullptr    ? surface->resolvedColorBuffer
                                                     : surface->systemColorBuffer;
    // Without multisampling the engine's current target can be read as it is. The depth buffer is
    // tested because a render target is set as a colour and depth pair.
    if (resolved == nullptr || surface->systemDepthBuffer == nullptr)
    {
        HostApiCaptureScreenshot();
        return;
    }
    HostApiSetRenderTarget(resolved, surface->systemDepthBuffer);
    HostApiCaptureScreenshot();
    // The engine's own pair is put back, or later drawing would go to the resolved buffer.
    HostApiSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
}

void DiscardAfterPresent(RadirDisplaySurfaceGLES* surface)
{
    if (!s_Capabilities.discardSupported)
        return;
    // The order matters: the system framebuffer below skips the first entry to keep its colour.
    static const GLenum kAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    if (surface->msaaFramebuffer != 0)
    {
        // The resolve left it bound for reading, but leaving the context between may have
        // rebound the read binding.
        HostApiBindFramebufferGLES(1, surface->msaaFramebuffer);
        Discard(surface, GL_READ_FRAMEBUFFER, 3, kAttachments);
    }
    // The target's picture has been copied to the system buffer by now, so its colour may go as
    // well.
    if (surface->targetFramebuffer != 0)
    {
        HostApiBindFramebufferGLES(0, surface->targetFramebuffer);
        Discard(surface, GL_FRAMEBUFFER, 3, kAttachments);
    }
    HostApiBindFramebufferGLES(0, surface->systemFramebuffer);
    // Depth and stencil only: the system colour is what PresentGLES is about to show.
    Discard(surface, GL_FRAMEBUFFER, 2, kAttachments + 1);
}

// The framebuffer and colour buffer the engine draws into when the surface multisamples.
void BuildMultisampleColor(RadirDisplaySurfaceGLES* surface)
{
    // Returning here leaves msaaFramebuffer at 0, which is how the rest of the code sees that the
    // engine draws into the target or system framebuffer.
    if (!UsesMSAA(surface))
        return;
    const HostGLEntryPoints& gl = GL();
    GLES_CHK(gl.GenRenderbuffers(1, &surface->msaaColorRenderbuffer));
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer));
    GLES_CHK(gl.GenFramebuffers(1, &surface->msaaFramebuffer));
    HostApiBindFramebufferGLES(0, surface->msaaFramebuffer);
    // The storage goes to the renderbuffer bound above, in the same colour format as the buffer it
    // will be resolved into.
    MultisampleStorage(surface, surface->colorFormat);
    GLES_CHK(gl.FramebufferRenderbuffer(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRenderbuffer));
}

void ReleaseKeptSampleStorage(RadirDisplaySurfaceGLES* surface)
{
    SampleStorageGLES& kept = surface->keptStorage;
    // The held flag decides, not the names: kept single-sampled storage without a depth buffer has
    // only zero names and is still a valid entry.
    if (kept.held == 0)
        return;
    ContextScopeGLES scope(surface);
    const HostGLEntryPoints& gl = GL();
    if (kept.msaaFramebuffer != 0)
        GLES_CHK(gl.DeleteFramebuffers(1, &kept.msaaFramebuffer));
    for (uint32_t* renderbuffer : {&kept.msaaColorRenderbuffer, &kept.depthRenderbuffer})
        if (*renderbuffer != 0)
            GLES_CHK(gl.DeleteRenderbuffers(1, renderbuffer));
    // Clearing the entry keeps a later release from deleting the same names again.
    kept = {};
}
} // namespace

GLESSurfaceCapabilities& GetGLESSurfaceCapabilities()
{
    return s_Capabilities;
}

ContextScopeGLES::ContextScopeGLES(void* context)
{
    Enter(context);
}

ContextScopeGLES::ContextScopeGLES(const RadirDisplaySurfaceBase* surface)
{
    // A null or Metal surface has no context to enter, so callers may pass any surface without
    // checking its API.
    if (surface != nullptr && surface->api != apiMetal)
        Enter(static_cast<const RadirDisplaySurfaceGLES*>(surface)->context);
}

void ContextScopeGLES::Enter(void* context)
{
    m_Previous = GetCurrentContextGLES();
    m_Current = context;
    // Nested scopes on the same context switch nothing. That lets a builder and the release
    // functions it calls each open their own scope cheaply.
    if (m_Current != m_Previous)
    {
        MakeContextCurrentGLES(m_Current);
        m_Changed = true;
    }
}

ContextScopeGLES::~ContextScopeGLES()
{
    // Scopes end in reverse order, so each one puts back exactly what it found on entry.
    if (m_Changed)
        MakeContextCurrentGLES(m_Previous);
}

// The renderbuffer is not passed: the storage goes to the one bound in this context, which the
// caller must have bound.
bool AllocateDrawableStorageGLES(void* context, DrawableLayer* layer)
{
    ContextScopeGLES scope(context);
    return DrawableLayer::SetRenderbufferStorage(layer);
}

bool ReleaseDrawableStorageGLES(void* context)
{
    ContextScopeGLES scope(context);
    // A null layer gives up the storage of the bound renderbuffer.
    return DrawableLayer::SetRenderbufferStorage(nullptr);
}

void* CreateSharedContextGLES(void* context)
{
    // Every context here is in the master's share group, whichever context is asked for.
    return context != nullptr ? CreateSharedGraphicsContextGLES() : nullptr;
}

void MakeContextCurrentGLES(void* context)
{
    MakeGraphicsContextCurrentGLES(context);
    // The device's binding cache belongs to one context: a switch it did not see would let it
    // skip binds that the new context still needs.
    HostApiFollowCurrentContextGLES();
}

void* GetCurrentContextGLES()
{
    return GetCurrentGraphicsContextGLES();
}

void CheckGLESError(const char* file, int line)
{
    // Reads a single error. GL clears the one it returns and may hold more, so later checks can
    // report errors raised before this one.
    const GLenum error = GL().GetError != nullptr ? GL().GetError() : GL_NO_ERROR;
    if (error != GL_NO_ERROR)
        std::printf("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
}

// Answers for the current context and its active texture unit, with 0 when no texture is bound.
uint32_t GetTextureBinding2DGLES()
{
    GLint name = 0;
    GL().GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return uint32_t(name);
}

void BindTexture2DGLES(uint32_t name)
{
    GL().BindTexture(GL_TEXTURE_2D, name);
}

void SetTexParameter2DGLES(uint32_t parameter, int value)
{
    GL().TexParameteri(GL_TEXTURE_2D, parameter, value);
}

void InitRenderingGLES()
{
    const int api = HostApiGetRenderingApi();
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
        HostAssertionFailure("api == apiOpenGLES2 || api == apiOpenGLES3");
    HostState& state = GetHostState();
    // On OpenGL ES 2 each of the three abilities hangs on its own extension; OpenGL ES 3 has them
    // all in its core.
    if (api == apiOpenGLES2)
    {
        s_Capabilities.discardSupported = HostApiQueryGLExtension("GL_EXT_discard_framebuffer");
        // Stored in the host state rather than with the other two, as DisplayConnection also reads
        // it when it compares and stores sample counts.
        state.msaaSupported = HostApiQueryGLExtension("GL_APPLE_framebuffer_multisample");
        s_Capabilities.packedDepthStencilSupported = HostApiQueryGLExtension("GL_OES_packed_depth_stencil");
        return;
    }
    s_Capabilities.discardSupported = true;
    state.msaaSupported = true;
    s_Capabilities.packedDepthStencilSupported = true;
}

void BuildSystemSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    // Starting from a release makes the builder repeatable: what an earlier build left is freed
    // and its names are zeroed.
    ReleaseSystemSurfaceGLES(surface);
    ContextScopeGLES scope(surface);
    surface->layer->SetOpaque(true);
    // The linear colour space shows through storage that encodes what is written to it; the
    // MSAA buffer and the target take the same format so resolves and blits stay legal.
    const bool srgb = surface->srgb != 0;
    // Set before the storage is allocated from the layer below, so that the storage gets this
    // format.
    surface->layer->SetDrawableProperties(
        false, srgb ? DrawableLayer::kColorFormatSRGBA8 : DrawableLayer::kColorFormatRGBA8);
    surface->colorFormat = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8_OES;
    const HostGLEntryPoints& gl = GL();
    GLES_CHK(gl.GenRenderbuffers(1, &surface->systemColorRenderbuffer));
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    // Works on the renderbuffer bound in the line above, so no other bind may come between.
    AllocateDrawableStorageGLES(surface->context, surface->layer);
    GLES_CHK(gl.GenFramebuffers(1, &surface->systemFramebuffer));
    HostApiBindFramebufferGLES(0, surface->systemFramebuffer);
    GLES_CHK(gl.FramebufferRenderbuffer(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRenderbuffer));
}

void ReleaseSystemSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    ContextScopeGLES scope(surface);
    // A kept single-sampled depth buffer is attached to the system framebuffer.
    ReleaseKeptSampleStorage(surface);
    const HostGLEntryPoints& gl = GL();
    // Unbound before deletion, so no binding is left naming a deleted object.
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, 0));
    HostApiBindFramebufferGLES(0, 0);
    if (surface->systemColorRenderbuffer != 0)
    {
        // Bound once more because the drawable's storage is given up through the binding. That has
        // to happen before the name is deleted.
        GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
        ReleaseDrawableStorageGLES(surface->context);
        GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, 0));
        GLES_CHK(gl.DeleteRenderbuffers(1, &surface->systemColorRenderbuffer));
        surface->systemColorRenderbuffer = 0;
    }
    // Without a target or MSAA framebuffer the depth buffer was attached to the system one.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0 && surface->depthRenderbuffer != 0)
    {
        GLES_CHK(gl.DeleteRenderbuffers(1, &surface->depthRenderbuffer));
        // The zero tells ReleaseDepthSurfaceGLES that the buffer is already gone.
        surface->depthRenderbuffer = 0;
    }
    if (surface->systemFramebuffer != 0)
    {
        GLES_CHK(gl.DeleteFramebuffers(1, &surface->systemFramebuffer));
        surface->systemFramebuffer = 0;
    }
}

namespace
{
// The target over a pixel buffer through a texture cache; without a cache, or when the cache
// makes no texture, the target is an ordinary texture.
void BuildCacheTargetTexture(RadirDisplaySurfaceGLES* surface)
{
    // Success also sets cvTextureCache, and the caller tests that field: when it is still null, an
    // ordinary texture is made instead.
    if (const CacheTexture* texture = BuildTargetTextureCache(surface))
        surface->targetColorTexture = GetGLTextureFromCVTextureCache(texture);
}
} // namespace

void BuildTargetSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    ReleaseTargetSurfaceGLES(surface);
    ContextScopeGLES scope(surface);
    const HostGLEntryPoints& gl = GL();
    // A 1280 x 720 target on a 1920 x 1080 system needs its own texture. At equal sizes none is
    // made and the engine draws into the system framebuffer, unless a texture cache is wanted,
    // which needs a target of its own at any size.
    const bool separate = surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight
        || surface->useTextureCache != 0;
    if (separate)
    {
        if (surface->useTextureCache != 0)
            BuildCacheTargetTexture(surface);
        // Tests the cache rather than the request, so a cache that could not be made falls back to
        // a plain texture.
        if (surface->cvTextureCache == nullptr)
            GLES_CHK(gl.GenTextures(1, &surface->targetColorTexture));
        // The texture binding is borrowed for the setup and put back at the end of the block, so
        // code that relies on it sees no change.
        GLint saved = 0;
        GLES_CHK(gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &saved));
        GLES_CHK(gl.BindTexture(GL_TEXTURE_2D, surface->targetColorTexture));
        GLES_CHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        // The texture has a single level, and GL's default minifying filter expects mipmaps,
        // without which the texture would be incomplete. Clamping matters for a like reason:
        // OpenGL ES 2 requires it for sizes that are not powers of two.
        GLES_CHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // On OpenGL ES 2 the target is plain GL_RGBA even when the system storage is sRGB.
        const bool srgb = surface->colorFormat == GL_SRGB8_ALPHA8 && IsES3(surface);
        // Allocates without data, so the contents are undefined until the first frame. A cache
        // texture already has its storage in the pixel buffer.
        if (surface->cvTextureCache == nullptr)
            GLES_CHK(gl.TexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA, GLsizei(surface->targetWidth),
                GLsizei(surface->targetHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        GLES_CHK(gl.GenFramebuffers(1, &surface->targetFramebuffer));
        HostApiBindFramebufferGLES(0, surface->targetFramebuffer);
        GLES_CHK(gl.FramebufferTexture2D(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorTexture, 0));
        GLES_CHK(gl.BindTexture(GL_TEXTURE_2D, GLuint(saved)));
    }
    // Runs with or without a separate target, because multisampling depends only on the sample
    // count.
    BuildMultisampleColor(surface);
}

void ReleaseTargetSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    ContextScopeGLES scope(surface);
    // Kept storage has the size of the target being released, so it must not outlive it.
    ReleaseKeptSampleStorage(surface);
    const HostGLEntryPoints& gl = GL();
    // A texture from the cache is released with the cache, not by GL. The test works only because
    // ReleaseTargetTextureCache, which clears the field, runs further down.
    if (surface->targetColorTexture != 0 && surface->cvTextureCache == nullptr)
        GLES_CHK(gl.DeleteTextures(1, &surface->targetColorTexture));
    surface->targetColorTexture = 0;
    // Both the drawing and the reading bindings are cleared, as ResolveMSAA may have left these
    // framebuffers in either.
    HostApiBindFramebufferGLES(0, 0);
    HostApiBindFramebufferGLES(1, 0);
    ReleaseTargetTextureCache(surface);
    for (uint32_t* framebuffer : {&surface->targetFramebuffer, &surface->msaaFramebuffer})
        if (*framebuffer != 0)
        {
            GLES_CHK(gl.DeleteFramebuffers(1, framebuffer));
            *framebuffer = 0;
        }
    if (surface->msaaColorRenderbuffer != 0)
    {
        GLES_CHK(gl.DeleteRenderbuffers(1, &surface->msaaColorRenderbuffer));
        surface->msaaColorRenderbuffer = 0;
    }
}

void BuildDepthSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    ReleaseDepthSurfaceGLES(surface);
    // The release above has already zeroed depthRenderbuffer, and BuildEngineBuffersGLES answers
    // that zero with a dummy depth buffer.
    if (surface->noDepthAndStencil != 0)
        return;
    ContextScopeGLES scope(surface);
    const HostGLEntryPoints& gl = GL();
    const bool packed = s_Capabilities.packedDepthStencilSupported;
    // The packed format holds depth and stencil in one buffer. Without it the surface has depth
    // only, and no stencil is attached.
    surface->depthFormat = packed ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT24_OES;
    GLES_CHK(gl.GenRenderbuffers(1, &surface->depthRenderbuffer));
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer));
    // All attachments of a framebuffer must agree in sample count, so this follows the same test
    // as the colour buffer.
    if (UsesMSAA(surface))
        MultisampleStorage(surface, surface->depthFormat);
    else
        GLES_CHK(gl.RenderbufferStorage(
            GL_RENDERBUFFER, surface->depthFormat, GLsizei(surface->targetWidth), GLsizei(surface->targetHeight)));
    // Chosen from the names present at this moment, so the target and multisampled framebuffers
    // have to be built before the depth buffer.
    const uint32_t framebuffer = EngineFramebuffer(surface);
    HostApiBindFramebufferGLES(0, framebuffer);
    GLES_CHK(
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer));
    // The same renderbuffer is attached a second time, as it carries both parts.
    if (packed)
        GLES_CHK(gl.FramebufferRenderbuffer(
            GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer));
}

void ReleaseDepthSurfaceGLES(RadirDisplaySurfaceGLES* surface)
{
    // Comes before the early return because a surface without a depth buffer may still keep
    // storage from another sample count.
    ReleaseKeptSampleStorage(surface);
    if (surface->depthRenderbuffer == 0)
        return;
    ContextScopeGLES scope(surface);
    GLES_CHK(GL().DeleteRenderbuffers(1, &surface->depthRenderbuffer));
    surface->depthRenderbuffer = 0;
}

namespace
{
// Runs two finished frames of one clear each into a 1 x 1 framebuffer of its own, with the
// scissor and colour mask the device may have set put back after.
void RunRetiringFrames()
{
    const HostGLEntryPoints& gl = GL();
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    GLES_CHK(gl.GenRenderbuffers(1, &renderbuffer));
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer));
    GLES_CHK(gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 1, 1));
    GLES_CHK(gl.GenFramebuffers(1, &framebuffer));
    HostApiBindFramebufferGLES(0, framebuffer);
    GLES_CHK(gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer));
    const bool scissor = gl.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // Preset to the GL default, so a query that writes nothing still leaves a sensible mask to
    // restore.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl.GetBooleanv(GL_COLOR_WRITEMASK, mask);
    // A clear obeys the scissor and the colour mask, and either could make it write nothing, so
    // both are opened up for the two frames.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (int frame = 0; frame < 2; ++frame)
    {
        gl.Clear(GL_COLOR_BUFFER_BIT);
        // Finish returns only once the GPU has completed everything issued so far, including the
        // last uses of the storage that was just deleted.
        gl.Finish();
    }
    gl.ColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor)
        gl.Enable(GL_SCISSOR_TEST);
    HostApiBindFramebufferGLES(0, 0);
    GLES_CHK(gl.DeleteFramebuffers(1, &framebuffer));
    GLES_CHK(gl.BindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(gl.DeleteRenderbuffers(1, &renderbuffer));
}
} // namespace

void ReleaseSurfaceStorageGLES(RadirDisplaySurfaceGLES* surface, bool target, bool depth)
{
    // True only if this call will free something. A first build holds nothing, so it returns at
    // once and does not pay for the waiting frames.
    const bool held = (target && (surface->msaaColorRenderbuffer != 0 || surface->targetColorTexture != 0))
        || (depth && surface->depthRenderbuffer != 0) || ((target || depth) && surface->keptStorage.held != 0);
    if (!held)
        return;
    ContextScopeGLES scope(surface);
    // Target before depth; each call also drops the kept storage, and the second then finds none.
    if (target)
        ReleaseTargetSurfaceGLES(surface);
    if (depth)
        ReleaseDepthSurfaceGLES(surface);
    RunRetiringFrames();
}

void BuildEngineBuffersGLES(RadirDisplaySurfaceGLES* surface)
{
    ContextScopeGLES scope(surface);
    // Starts from the system framebuffer and is overridden by the same preference as
    // EngineFramebuffer: multisampled first, then target.
    uint32_t framebuffer = surface->systemFramebuffer;
    uint32_t texture = 0;
    uint32_t renderbuffer = surface->systemColorRenderbuffer;
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetColorTexture;
        // The target's colour is a texture, so the renderbuffer name is cleared: just one of the
        // two describes the engine's colour buffer.
        renderbuffer = 0;
    }
    const RenderSurfaceDesc target = TargetSurfaceDesc(surface);
    // The engine's previous buffers are handed in here rather than destroyed first, unlike the
    // three below.
    surface->engineColorBuffer = HostApiCreateRenderSurfaceGLES(
        surface->engineColorBuffer, true, texture, renderbuffer, surface->colorFormat, target);
    surface->engineDepthBuffer = surface->depthRenderbuffer != 0
        ? HostApiCreateRenderSurfaceGLES(
            surface->engineDepthBuffer, false, 0, surface->depthRenderbuffer, surface->depthFormat, target)
        : HostApiCreateDummyRenderSurface(surface->engineDepthBuffer, false, target);
    HostApiRegisterFramebufferGLES(surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);

    // Destroyed and nulled before the conditions below, so a surface that no longer needs these
    // buffers is left with null instead of stale ones.
    DestroyEngineSurface(surface->systemColorBuffer);
    DestroyEngineSurface(surface->systemDepthBuffer);
    DestroyEngineSurface(surface->resolvedColorBuffer);
    // A separate system pair is needed only when the engine draws elsewhere. Otherwise the
    // engine's own pair already wraps the system framebuffer.
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        const RenderSurfaceDesc system = SystemSurfaceDesc(surface);
        surface->systemColorBuffer = HostApiCreateRenderSurfaceGLES(
            nullptr, true, 0, surface->systemColorRenderbuffer, surface->colorFormat, system);
        // The picture only arrives here by copy, so the depth half of the pair has no real
        // storage.
        surface->systemDepthBuffer = HostApiCreateDummyRenderSurface(nullptr, false, system);
        HostApiRegisterFramebufferGLES(
            surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFramebuffer);
    }
    // Only with both does the resolved picture sit in a buffer of its own. The capture and the
    // blit to the system prefer this buffer when it exists.
    if (surface->msaaFramebuffer != 0 && surface->targetFramebuffer != 0)
    {
        // The target texture holds the resolved frame: one sample, whatever the engine draws with,
        // so a read of it is not taken for one that needs a resolve first.
        RenderSurfaceDesc resolved = target;
        resolved.samples = 1;
        surface->resolvedColorBuffer = HostApiCreateRenderSurfaceGLES(
            nullptr, true, surface->targetColorTexture, 0, surface->colorFormat, resolved);
    }
}

void SwitchSampleCountGLES(RadirDisplaySurfaceGLES* surface, int32_t sampleCount)
{
    if (!GetHostState().msaaSupported)
        sampleCount = 0;
    // The count is first forced to 0 without support, so that any request then ends here if the
    // surface already has none.
    if (surface->sampleCount == sampleCount)
        return;
    ContextScopeGLES scope(surface);
    // Copied before the fields are overwritten. The leading 1 marks the entry as held, even if
    // every name in it is 0.
    const SampleStorageGLES left = {1, surface->sampleCount, surface->msaaFramebuffer, surface->msaaColorRenderbuffer,
        surface->depthRenderbuffer, surface->depthFormat};
    SampleStorageGLES& kept = surface->keptStorage;
    // Going from 4 samples to 1 builds the single-sampled storage and keeps the other; going back
    // to 4 finds it here and swaps the names without allocating anything.
    if (kept.held != 0 && kept.sampleCount == sampleCount)
    {
        surface->msaaFramebuffer = kept.msaaFramebuffer;
        surface->msaaColorRenderbuffer = kept.msaaColorRenderbuffer;
        surface->depthRenderbuffer = kept.depthRenderbuffer;
        surface->depthFormat = kept.depthFormat;
        surface->sampleCount = sampleCount;
    }
    else
    {
        // The builders release what the surface holds, here the storage now in `left`.
        surface->msaaFramebuffer = 0;
        surface->msaaColorRenderbuffer = 0;
        surface->depthRenderbuffer = 0;
        surface->sampleCount = sampleCount;
        BuildMultisampleColor(surface);
        // Its release step also frees storage kept for a third count: going from 4 to 2 while 1 is
        // kept deletes the storage of 1.
        BuildDepthSurfaceGLES(surface);
    }
    // Stored only after the builders have run. They release whatever is kept, and would otherwise
    // delete the storage just set aside.
    kept = left;
    // The GL names changed in both branches, so the engine's buffers must be made to wrap the new
    // ones.
    BuildEngineBuffersGLES(surface);
}

void ReleaseEngineBuffersGLES(RadirDisplaySurfaceGLES* surface)
{
    ContextScopeGLES scope(surface);
    DestroyEngineSurface(surface->engineColorBuffer);
    DestroyEngineSurface(surface->systemColorBuffer);
    DestroyEngineSurface(surface->engineDepthBuffer);
    DestroyEngineSurface(surface->systemDepthBuffer);
    DestroyEngineSurface(surface->resolvedColorBuffer);
}

void PreparePresentGLES(RadirDisplaySurfaceGLES* surface)
{
    {
        ContextScopeGLES scope(surface);
        // The resolve comes before the capture, which would otherwise read the previous picture
        // from the resolved buffer.
        if (UsesMSAA(surface))
            ResolveMSAA(surface);
        if (surface->allowCapture != 0 && HostApiIsScreenshotPending())
        {
            // ResolveMSAA leaves the multisampled framebuffer bound for reading, so the read is
            // moved to the single-sampled picture.
            HostApiBindFramebufferGLES(
                1, surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer);
            CaptureResolvedFrame(surface);
        }
    }
    // The scope above has closed, so the callback runs in the caller's context, with the frame
    // resolved but a separate target not yet copied to the system buffer.
    SendFrameResolved();

    // Without a target texture the picture is already in the system framebuffer, either drawn or
    // resolved there.
    if (surface->targetColorTexture != 0)
    {
        // The blit runs in the main display's context; a surface made without a display manager
        // has only its own.
        void* mainContext = GetMainDisplayContextGLES();
        ContextScopeGLES scope(mainContext != nullptr ? mainContext : surface->context);
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            HostAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // With multisampling the source is the resolved target. Without it resolvedColorBuffer is
        // null and the engine's colour buffer wraps the target texture itself.
        HostApiBlitToSystemSurface(
            surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer : surface->engineColorBuffer,
            surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    ContextScopeGLES scope(surface);
    // Comes last because it throws away the contents that the resolve, the capture and the blit
    // have read.
    DiscardAfterPresent(surface);
}

void PresentGLES(RadirDisplaySurfaceGLES* surface)
{
    // Nothing can be shown before the system surface is built or after it is released.
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    ContextScopeGLES scope(surface);
    // The present call takes no argument and shows the bound renderbuffer, so the system colour
    // buffer must be the one bound.
    GLES_CHK(GL().BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    DrawableLayer::PresentBoundRenderbuffer();
}

bool IsSurfaceCompleteGLES(const RadirDisplaySurfaceGLES* surface)
{
    // GL is asked only when all the parts exist: a surface without engine buffers counts as
    // incomplete even if its framebuffer would pass.
    if (surface == nullptr || surface->context == nullptr || surface->systemFramebuffer == 0
        || surface->engineColorBuffer == nullptr || surface->engineDepthBuffer == nullptr)
        return false;
    ContextScopeGLES scope(surface);
    const uint32_t framebuffer = EngineFramebuffer(surface);
    // The engine's framebuffer stays bound for drawing after this returns.
    HostApiBindFramebufferGLES(0, framebuffer);
    const GLenum status = GL().CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    CheckGLESError(__FILE__, __LINE__);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// OpenGL ES needs no work at the start or end of a frame. Both functions exist so that
// DisplayConnection can treat the two APIs alike.
void StartFrameRenderingGLES(RadirDisplaySurfaceGLES* /*surface*/) { }

void EndFrameRenderingGLES(RadirDisplaySurfaceGLES* /*surface*/) { }

RenderSurfaceDesc TargetSurfaceDesc(const RadirDisplaySurfaceBase* surface)
{
    // Passes the sample count as stored, so it may be 0 as well as 1 when the surface does not
    // multisample.
    return RenderSurfaceDesc {surface->targetWidth, surface->targetHeight, 1, surface->sampleCount, 1};
}

RenderSurfaceDesc SystemSurfaceDesc(const RadirDisplaySurfaceBase* surface)
{
    // One sample whatever the surface's count, because the drawable's storage is never
    // multisampled here.
    return RenderSurfaceDesc {surface->systemWidth, surface->systemHeight, 1, 1, 1};
}

// Takes the pointer by reference and nulls it, so calling it again for the same field does
// nothing.
void DestroyEngineSurface(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        HostApiDestroyRenderSurface(surface);
    surface = nullptr;
}

void SendFrameResolved()
{
    const RadirAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->RenderDelegate() : nullptr;
    // A missing controller, delegate or callback simply means that nobody is told.
    if (delegate != nullptr && delegate->onFrameResolved)
        delegate->onFrameResolved();
}

const CacheTexture* BuildTargetTextureCache(RadirDisplaySurfaceBase* surface)
{
    TextureCache* cache = CreateCVTextureCache();
    if (cache == nullptr)
        return nullptr;
    PixelBuffer* pixels = nullptr;
    CacheTexture* texture = CreateTextureWithPixelBuffer(cache, surface->targetWidth, surface->targetHeight, &pixels);
    // A pixel buffer may have been made even though the texture was not, so it is released
    // separately.
    if (texture == nullptr)
    {
        if (pixels != nullptr)
            pixels->Release();
        ReleaseCVTextureCache(cache);
        return nullptr;
    }
    // The surface is written only once everything has succeeded. A failed attempt leaves
    // cvTextureCache null, which the target builder reads as no cache.
    surface->cvTextureCache = cache;
    surface->cvPixelBuffer = pixels;
    surface->cvTextureCacheTexture = texture;
    return texture;
}

void ReleaseTargetTextureCache(RadirDisplaySurfaceBase* surface)
{
    // The texture goes first, then the pixel buffer under it, and last the cache that made the
    // texture. The fields are nulled so that a rebuild starts without a cache.
    ReleaseCVTextureCacheTexture(static_cast<CacheTexture*>(surface->cvTextureCacheTexture));
    surface->cvTextureCacheTexture = nullptr;
    if (surface->cvPixelBuffer != nullptr)
        static_cast<PixelBuffer*>(surface->cvPixelBuffer)->Release();
    surface->cvPixelBuffer = nullptr;
    ReleaseCVTextureCache(static_cast<TextureCache*>(surface->cvTextureCache));
    surface->cvTextureCache = nullptr;
}
