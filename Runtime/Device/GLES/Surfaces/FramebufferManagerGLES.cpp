/*
 * Caches GL framebuffers by the objects attached to them and switches render targets lazily.
 * Activating a target records it as pending, with its framebuffer and full-size rectangles;
 * FlushTarget later binds it, makes it current and carries out its load actions. Store actions are
 * carried out earlier, when the next target is activated and the old one is still bound.
 * Destroying a surface removes it from both targets and from the cache, and falls back to the
 * default target where needed. Framebuffers of other contexts are only queued, and deleted when
 * their own manager applies its deferred deletions.
 */
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceCreationGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMaxColorsGLES = RenderTargetSetup::kMaxColorSurfaces;
constexpr int kLabelCapacityGLES = 128;

// A null surface is not empty: ActivateTarget treats a missing depth surface differently from one
// of zero size.
bool IsEmptySurfaceGLES(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->width == 0 || surface->height == 0);
}

int ColorCountOfGLES(const RenderTargetSetup& setup)
{
    return std::clamp(int(setup.colorCount), 0, kMaxColorsGLES);
}
} // namespace

FramebufferDeviceGLES::FramebufferDeviceGLES()
    : m_MipmapQueue(kMemGfxDevice)
{
}

// The queue holds surfaces, not texture names, so a surface must leave it before its record is
// freed; DestroySurface sees to that. Surfaces whose texture has no record are skipped.
void FramebufferDeviceGLES::RunMipmapQueue(GLInterfaceGLES& gl)
{
    for (RenderSurfaceBase* surface : m_MipmapQueue)
        if (const TextureRecordGLES* record = FindTextureRecordGLES(surface->textureID))
            gl.GenerateTextureMipmaps(record->name, int(record->targetIndex));
    m_MipmapQueue.clear();
}

FramebufferManagerGLES::FramebufferManagerGLES(GLInterfaceGLES& gl, void* contextResources, FramebufferDeviceGLES& device)
    : m_ContextResources(contextResources)
    , m_GL(gl)
    , m_Device(device)
    , m_DeferredTextures(kMemGfxDevice)
    , m_DeferredRenderbuffers(kMemGfxDevice)
{
}

FramebufferManagerGLES::~FramebufferManagerGLES() = default;

RenderTargetSetup& FramebufferManagerGLES::MutableTarget(int which)
{
    // A value that is neither the default nor the pending index selects the current target.
    return which == kTargetDefault ? m_Default : (which == kTargetPending ? m_Pending : m_Current);
}

// Returns the cached name for an equal key, or builds the framebuffer once and caches it. Building
// has to bind the new framebuffer, so the earlier binding is put back before returning; callers
// can ask for a framebuffer without disturbing the bound target.
GLuint FramebufferManagerGLES::GetOrCreateFramebuffer(const RenderTargetSetup& setup)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromSetup(setup);
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLuint framebuffer = m_GL.GenFramebuffer();
    const GLuint previous = m_GL.BoundFramebuffer(0);
    m_GL.BindFramebuffer(0, framebuffer);

    const int colorCount = ColorCountOfGLES(setup);
    for (int i = 0; i < colorCount; ++i)
        if (HasSurfaceAPIObject(setup.color[i]))
            AttachColor(i, setup, *AsSurfaceGLES(setup.color[i]));
    if (HasSurfaceAPIObject(setup.depthSurface))
        AttachDepth(*AsSurfaceGLES(setup.depthSurface));

    // Draw buffers are state of the framebuffer object, so setting them once at creation is
    // enough. Entry i names attachment i or GL_NONE: three colours whose middle one has no API
    // object give attachment 0, none, attachment 2, which keeps shader output numbers in step with
    // the slots.
    if (key.colorCount > 0 && caps.gl.hasDrawBuffers)
    {
        GLenum buffers[kMaxColorsGLES];
        for (int i = 0; i < colorCount; ++i)
            buffers[i] = HasSurfaceAPIObject(setup.color[i]) ? GL_COLOR_ATTACHMENT0 + GLenum(i) : GL_NONE;
        m_GL.SetDrawBuffers(colorCount, buffers);
    }
    else if (key.colorCount == 0 && caps.gl.needsDrawBufferNone)
    {
        const GLenum none = GL_NONE;
        m_GL.SetDrawBuffers(1, &none);
    }
    if (caps.gl.hasDebugLabels)
        LabelFramebuffer(framebuffer, setup);

    m_GL.BindFramebuffer(0, previous);
    m_Framebuffers.emplace(key, framebuffer);
    return framebuffer;
}

// Attaches a texture when the surface has a texture record and a non-zero format row, and its
// renderbuffer otherwise. Expects the framebuffer being built to be bound.
void FramebufferManagerGLES::AttachColor(int index, const RenderTargetSetup& setup, const RenderSurfaceGLES& surface)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = m_GL.tables.FramebufferTarget(0);
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(index);
    const TextureRecordGLES* record = SurfaceTextureRecordGLES(surface);
    if (record == nullptr || surface.formatRow == 0)
    {
        m_GL.gl.glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, surface.renderbuffer);
        return;
    }
    int level = setup.mipLevel;
    // Falls back to level 0 for the attachment only. The cache key still holds the requested
    // level, so the warning appears when a framebuffer is built, not on each later lookup.
    if (level != 0 && !caps.gl.canRenderToMipLevels)
    {
        RADIR_LOG_WARNING("Warning: Rendering to mipmap levels other than zero is not supported on this device");
        level = 0;
    }
    if (surface.dimension == 4)
    {
        // The cube faces are consecutive enum values starting at positive X, so face 3 selects
        // negative Y. The clamp turns the default face of -1 into face 0.
        const GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(std::clamp(int(setup.cubeFace), 0, 5));
        m_GL.gl.glFramebufferTexture2D(target, attachment, face, record->name, level);
    }
    else if (surface.samples >= 2 && caps.hasMultisampledRenderToTexture)
        m_GL.gl.glFramebufferTexture2DMultisample(
            target, attachment, GL_TEXTURE_2D, record->name, level, surface.samples);
    else
        m_GL.gl.glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, record->name, level);
}

// Sets the depth and stencil attachments together. Stencil is used only if the device has it and
// the format row is a depth-stencil one. Depth textures attach at level 0, whatever mip level the
// set-up asks for.
void FramebufferManagerGLES::AttachDepth(const RenderSurfaceGLES& surface)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = m_GL.tables.FramebufferTarget(0);
    const bool depthStencil = caps.hasStencil && m_GL.tables.IsDepthStencilRow(surface.formatRow);
    if (const TextureRecordGLES* record = SurfaceTextureRecordGLES(surface))
    {
        m_GL.gl.glFramebufferTexture2D(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, record->name, 0);
        if (depthStencil && caps.supportsDepthCubeTextures)
        {
            // A separate stencil renderbuffer wins; without one, the texture is taken as packed
            // depth-stencil and attached at both points.
            if (surface.stencilRenderbuffer != 0)
                m_GL.gl.glFramebufferRenderbuffer(
                    target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.stencilRenderbuffer);
            else
                m_GL.gl.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, record->name, 0);
        }
        else
            m_GL.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        return;
    }
    m_GL.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.renderbuffer);
    // Three outcomes: 0 detaches stencil when the format has none, a separate stencil renderbuffer
    // is used if there is one, and otherwise the depth renderbuffer serves as packed storage for
    // both.
    const GLuint stencil = !depthStencil ? 0 : (surface.stencilRenderbuffer != 0 ? surface.stencilRenderbuffer : surface.renderbuffer);
    m_GL.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
}

// Copies the attachments' debug label to the framebuffer, but only if all attached surfaces carry
// the same one. Labels "Shadow" and "Shadow" give "Shadow"; "Shadow" and "Main" leave the
// framebuffer unlabelled, as does an empty label.
void FramebufferManagerGLES::LabelFramebuffer(GLuint framebuffer, const RenderTargetSetup& setup)
{
    char first[kLabelCapacityGLES] = {};
    bool haveFirst = false;
    // The first surface asked about sets the reference label and counts as a match; later ones are
    // compared with it.
    const auto sameLabel = [&](const RenderSurfaceBase* base) {
        const RenderSurfaceGLES& surface = *AsSurfaceGLES(base);
        char label[kLabelCapacityGLES] = {};
        GLsizei length = 0;
        if (const TextureRecordGLES* record = SurfaceTextureRecordGLES(surface))
            m_GL.GetObjectLabel(kGLObjectTexture, record->name, kLabelCapacityGLES, &length, label);
        else
            m_GL.GetObjectLabel(kGLObjectRenderbuffer, surface.renderbuffer, kLabelCapacityGLES, &length, label);
        if (!haveFirst)
        {
            std::memcpy(first, label, sizeof(first));
            haveFirst = true;
            return true;
        }
        return std::strncmp(first, label, kLabelCapacityGLES) == 0;
    };
    for (int i = 0; i < ColorCountOfGLES(setup); ++i)
        if (HasSurfaceAPIObject(setup.color[i]) && !sameLabel(setup.color[i]))
            return;
    if (HasSurfaceAPIObject(setup.depthSurface) && !sameLabel(setup.depthSurface))
        return;
    if (haveFirst && first[0] != '\0')
        m_GL.SetObjectLabel(kGLObjectFramebuffer, framebuffer, GLsizei(std::strlen(first)), first);
}

// The set-up points at the manager's own surface records. Changing those records in place
// therefore also changes what each target made from this set-up sees, without new pointers.
RenderTargetSetup FramebufferManagerGLES::MakeDefaultSetup()
{
    RenderTargetSetup setup;
    setup.color[0] = &m_DefaultColor;
    setup.depthSurface = &m_DefaultDepth;
    setup.colorCount = 1;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    return setup;
}

// Copies the given surface records, so the caller's need not outlive the call; a null argument
// keeps the record already held. The name is stored under the new key, which makes
// GetOrCreateFramebuffer return it instead of building one.
void FramebufferManagerGLES::SetDefaultTarget(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name)
{
    if (color != nullptr)
        m_DefaultColor = *AsSurfaceGLES(color);
    if (depth != nullptr)
        m_DefaultDepth = *AsSurfaceGLES(depth);
    m_Default = MakeDefaultSetup();
    m_Framebuffers[FramebufferKeyGLES::FromSetup(m_Default)] = name;
    m_DefaultFramebuffer = name;
}

// Adds a framebuffer made elsewhere to the cache. Its name is also listed as registered, once
// however often it is passed, so that DestroySurface drops the entry without deleting the GL
// object.
void FramebufferManagerGLES::RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name)
{
    m_Framebuffers[FramebufferKeyGLES::FromSetup(setup)] = name;
    if (std::find(m_RegisteredFramebuffers.begin(), m_RegisteredFramebuffers.end(), name)
        == m_RegisteredFramebuffers.end())
        m_RegisteredFramebuffers.push_back(name);
}

// Makes a target pending; the binding and the GL rectangles wait for FlushTarget. Several switches
// without drawing in between therefore cost no binds.
void FramebufferManagerGLES::ActivateTarget(const RenderTargetSetup& setup)
{
    // Leaving the current target: attachments whose contents are not needed are invalidated.
    ApplyPendingDiscards(true);

    m_Pending = setup;
    m_PendingValid = true;
    // After this, colour 0 is non-null, which the viewport size below relies on. Depth is replaced
    // only when it has zero size; a null depth surface stays null and means no depth.
    if (m_Pending.color[0] == nullptr || IsEmptySurfaceGLES(m_Pending.color[0]))
        m_Pending.color[0] = &m_DefaultColor;
    if (IsEmptySurfaceGLES(m_Pending.depthSurface))
        m_Pending.depthSurface = &m_DefaultDepth;

    m_ChangePending = true;
    // A switch resets viewport and scissor to the whole of colour 0, so a caller wanting smaller
    // rectangles must request them after setting the target.
    m_RequestedViewport = RectInt {0, 0, m_Pending.color[0]->width, m_Pending.color[0]->height};
    m_RequestedScissor = m_RequestedViewport;
    m_PendingFramebuffer = GetOrCreateFramebuffer(m_Pending);
}

void FramebufferManagerGLES::ActivateByIndex(int which, bool contentsNotNeeded)
{
    RenderTargetSetup& target = MutableTarget(which);
    // The surfaces are marked as well as the set-up, because FlushTarget reads the load action
    // from the surface. Of the colours, only the first is marked.
    if (contentsNotNeeded)
    {
        target.colorLoadAction[0] = kSurfaceLoadDontCare;
        target.depthLoadAction = kSurfaceLoadDontCare;
        if (target.color[0] != nullptr)
            target.color[0]->loadAction = kSurfaceLoadDontCare;
        if (target.depthSurface != nullptr)
            target.depthSurface->loadAction = kSurfaceLoadDontCare;
    }
    // The target may be m_Pending itself, which ActivateTarget overwrites; the copy keeps its
    // argument independent of that.
    const RenderTargetSetup copy = target;
    ActivateTarget(copy);
}

// Binding the pending target again moved its surfaces' load actions into the set-up; until the
// target is bound they stay the surfaces', or the frame's load-time clear would be lost.
void FramebufferManagerGLES::KeepPendingLoadActions(const RenderTargetSetup& setup)
{
    // After a flush the load actions have been used up, and marking the surfaces again would make
    // a later flush discard what has been drawn since.
    if (!m_ChangePending)
        return;
    for (int i = 0; i < ColorCountOfGLES(m_Pending); ++i)
    {
        if (m_Pending.color[i] != nullptr && setup.colorLoadAction[i] == kSurfaceLoadDontCare)
            m_Pending.color[i]->loadAction = kSurfaceLoadDontCare;
    }
    if (m_Pending.depthSurface != nullptr && setup.depthLoadAction == kSurfaceLoadDontCare)
        m_Pending.depthSurface->loadAction = kSurfaceLoadDontCare;
}

// Returns true if a switch was made. An equal key keeps the pending target along with its
// requested viewport and scissor, unless the force flag is set or the pending target has been
// invalidated.
bool FramebufferManagerGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    if ((setup.flags & kRenderTargetForceSet) == 0 && m_PendingValid
        && FramebufferKeyGLES::FromSetup(setup) == FramebufferKeyGLES::FromSetup(m_Pending))
    {
        KeepPendingLoadActions(setup);
        return false;
    }
    ActivateTarget(setup);
    return true;
}

// The applied rectangles mirror what GL was last given, so unchanged values cost no call. Code
// that loses track of the GL state must reset them, as ForgetBinding does.
void FramebufferManagerGLES::ApplyRectangles()
{
    if (m_AppliedViewport != m_RequestedViewport)
    {
        m_AppliedViewport = m_RequestedViewport;
        m_GL.gl.glViewport(m_AppliedViewport.x, m_AppliedViewport.y, m_AppliedViewport.width, m_AppliedViewport.height);
    }
    if (m_AppliedScissor != m_RequestedScissor)
    {
        m_AppliedScissor = m_RequestedScissor;
        m_GL.gl.glScissor(m_AppliedScissor.x, m_AppliedScissor.y, m_AppliedScissor.width, m_AppliedScissor.height);
    }
}

// Turns the pending target into the current one; without a pending change it does nothing.
// m_Current is set before the load actions run, because InvalidateAttachments reads it.
void FramebufferManagerGLES::FlushTarget()
{
    if (!m_ChangePending)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    m_Current = m_Pending;
    m_CurrentFramebuffer = m_PendingFramebuffer;
    m_GL.BindFramebuffer(0, m_CurrentFramebuffer);
    m_CurrentValid = true;
    ApplyRectangles();

    // Must run before the loop below queues this target's surfaces: those in the queue now were
    // queued by earlier flushes and have been drawn to, while the new ones get their mip levels at
    // the next flush, after their drawing.
    m_Device.RunMipmapQueue(m_GL);

    uint32_t colors = 0;
    bool depth = false;
    for (int i = 0; i < ColorCountOfGLES(m_Current); ++i)
    {
        RenderSurfaceBase* surface = m_Current.color[i];
        if (surface == nullptr)
            continue;
        // Bit i stands for colour i, so colours 0 and 2 give 1 | 4 = 5. The action goes back to
        // keep right away, so that it takes effect once and a second flush preserves the contents.
        if (surface->loadAction == kSurfaceLoadDontCare)
            colors |= 1u << i;
        surface->loadAction = kSurfaceLoadKeep;
        // Both flags are needed: mip levels must exist and their generation must be wanted.
        if ((surface->flags & (kSurfaceGenerateMips | kSurfaceMipMapped)) == (kSurfaceGenerateMips | kSurfaceMipMapped))
            m_Device.MipmapQueue().push_back(surface);
    }
    if (m_Current.depthSurface != nullptr)
    {
        depth = m_Current.depthSurface->loadAction == kSurfaceLoadDontCare;
        m_Current.depthSurface->loadAction = kSurfaceLoadKeep;
    }
    if (caps.gl.discardAtLoad)
        InvalidateAttachments(colors, depth);
    // The clear looks at colour 0 and depth only; a don't-care action on another colour alone does
    // not start one.
    if (caps.gl.clearAtLoad && ((colors & 1u) != 0 || depth))
        m_Device.ClearCurrentTarget(m_GL, (colors & 1u) != 0, depth, depth);
    m_ChangePending = false;
}

// While a switch is pending the rectangle is only recorded, because the framebuffer still bound is
// the old one; FlushTarget applies it after the bind. Otherwise it goes to GL at once if it
// differs.
void FramebufferManagerGLES::RequestViewport(const RectInt& rect)
{
    m_RequestedViewport = rect;
    if (!m_ChangePending && m_AppliedViewport != rect)
    {
        m_AppliedViewport = rect;
        m_GL.gl.glViewport(rect.x, rect.y, rect.width, rect.height);
    }
}

void FramebufferManagerGLES::RequestScissor(const RectInt& rect)
{
    m_RequestedScissor = rect;
    if (!m_ChangePending && m_AppliedScissor != rect)
    {
        m_AppliedScissor = rect;
        m_GL.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
    }
}

// For use after GL state was changed behind the manager's back. Marking a change as pending makes
// the next FlushTarget bind m_Pending again, and the cleared rectangles no longer vouch for what
// GL holds.
void FramebufferManagerGLES::ForgetBinding()
{
    m_ChangePending = true;
    m_CurrentFramebuffer = m_GL.BoundFramebuffer(0);
    m_AppliedViewport = RectInt {};
    m_AppliedScissor = RectInt {};
}

// Gives a framebuffer name for direct use; neither the pending nor the current target changes. The
// result is cached like any other, so repeated calls with the same surface return the same name.
GLuint FramebufferManagerGLES::DepthOnlyFramebuffer(RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.colorCount = 0;
    setup.depthSurface = depth;
    return GetOrCreateFramebuffer(setup);
}

GLuint FramebufferManagerGLES::ColorOnlyFramebuffer(RenderSurfaceBase* color)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    return GetOrCreateFramebuffer(setup);
}

// Invalidates what the current target need not store. It must run while that target's framebuffer
// is still bound, since InvalidateAttachments works on the bound one. Each store action is reset
// to keep, so one request discards once. With colorsToo false only depth is considered.
void FramebufferManagerGLES::ApplyPendingDiscards(bool colorsToo)
{
    uint32_t colors = 0;
    bool depth = false;
    for (int i = 0; colorsToo && i < ColorCountOfGLES(m_Current); ++i)
    {
        RenderSurfaceBase* surface = m_Current.color[i];
        if (surface != nullptr && surface->storeAction == kSurfaceStoreDontCare)
        {
            surface->storeAction = kSurfaceStoreKeep;
            colors |= 1u << i;
        }
    }
    if (m_Current.depthSurface != nullptr && m_Current.depthSurface->storeAction == kSurfaceStoreDontCare)
    {
        m_Current.depthSurface->storeAction = kSurfaceStoreKeep;
        depth = true;
    }
    if (colors != 0 || depth)
        InvalidateAttachments(colors, depth);
}

void FramebufferManagerGLES::InvalidateAttachments(uint32_t colors, bool depth)
{
    if (!GetGraphicsCaps().gl.hasInvalidateFramebuffer)
        return;
    // Room for each colour plus depth and stencil. With colors = 5 and depth set on a framebuffer
    // object, four entries are filled: colours 0 and 2, depth and stencil.
    GLenum attachments[kMaxColorsGLES + 2];
    int count = 0;
    // Framebuffer 0 has no attachment points, and GL expects GL_COLOR, GL_DEPTH and GL_STENCIL for
    // it. It has a single colour entry, so one set bit in the mask is enough.
    if (m_GL.BoundFramebuffer(0) == 0)
    {
        if ((colors & 0xFFu) != 0)
            attachments[count++] = GL_COLOR;
        const RenderSurfaceGLES* surface = AsSurfaceGLES(m_Current.depthSurface);
        if (depth && surface != nullptr
            && (m_GL.tables.FormatDesc(surface->formatRow).flags & kFormatFlagDepth) != 0)
        {
            attachments[count++] = GL_DEPTH;
            attachments[count++] = GL_STENCIL;
        }
    }
    else
    {
        for (int i = 0; i < kMaxColorsGLES; ++i)
            if ((colors >> i) & 1u)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if (depth)
        {
            attachments[count++] = GL_DEPTH_ATTACHMENT;
            attachments[count++] = GL_STENCIL_ATTACHMENT;
        }
    }
    if (count > 0)
        m_GL.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Has to bind the framebuffer to empty it, so the caller's binding is lost; DestroySurface
// remembers and restores its own. Attaching texture 0 clears a colour point whether it held a
// texture or a renderbuffer.
void FramebufferManagerGLES::DetachAndDelete(GLuint framebuffer, const FramebufferKeyGLES& key)
{
    const GLenum target = m_GL.tables.FramebufferTarget(0);
    m_GL.BindFramebuffer(0, framebuffer);
    for (uint32_t i = 0; i < key.colorCount && i < uint32_t(kMaxColorsGLES); ++i)
        m_GL.gl.glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_TEXTURE_2D, 0, 0);
    if (key.hasDepth)
    {
        m_GL.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        m_GL.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    m_GL.DeleteFramebuffer(framebuffer, m_DefaultFramebuffer);
}

void FramebufferManagerGLES::RemoveSurfaceFromTargets(const RenderSurfaceGLES* surface)
{
    for (RenderTargetSetup* setup : {&m_Pending, &m_Current})
    {
        // Worked out before the pointers are removed, since afterwards the key would no longer
        // mention the surface.
        const bool used = FramebufferKeyGLES::FromSetup(*setup).UsesSurface(*surface);
        int kept = 0;
        const int count = ColorCountOfGLES(*setup);
        for (int i = 0; i < count; ++i)
            if (setup->color[i] != surface)
                setup->color[kept++] = setup->color[i];
        for (int i = kept; i < kMaxColorsGLES; ++i)
            setup->color[i] = nullptr;
        setup->colorCount = kept;
        if (setup->depthSurface == surface)
            setup->depthSurface = nullptr;
        // An invalid pending target no longer counts as equal in SetRenderTargets, so the next
        // request goes through a full switch.
        if (used)
            (setup == &m_Pending ? m_PendingValid : m_CurrentValid) = false;
    }
}

// Framebuffer objects are not shared between GL contexts, so this manager's can only be deleted
// while its own context is current. The names are copied because the surface record may be gone by
// then.
void FramebufferManagerGLES::QueueDeferredDeletion(const RenderSurfaceGLES& surface)
{
    if (surface.textureID != 0)
        m_DeferredTextures.push_back(uint32_t(surface.textureID));
    for (GLuint renderbuffer : {surface.renderbuffer, surface.stencilRenderbuffer})
        if (renderbuffer != 0)
            m_DeferredRenderbuffers.push_back(renderbuffer);
}

// Restores a usable state after a target lost a surface. If only the pending target survives it is
// bound at once; if neither does, the default is bound and made pending; if only the current one
// survives, it stays bound and the default becomes pending.
void FramebufferManagerGLES::ReestablishTarget(bool currentValid, bool pendingValid)
{
    if (!currentValid && pendingValid)
    {
        m_GL.BindFramebuffer(0, m_PendingFramebuffer);
        m_CurrentFramebuffer = m_PendingFramebuffer;
        ApplyRectangles();
    }
    else if (!currentValid && !pendingValid)
    {
        m_GL.BindFramebuffer(0, m_DefaultFramebuffer);
        m_CurrentFramebuffer = m_DefaultFramebuffer;
        // Set before ActivateTarget, which applies the store actions of m_Current to the bound
        // framebuffer; the two must match.
        m_Current = m_Default;
        ActivateTarget(m_Default);
    }
    else if (!pendingValid)
        ActivateTarget(m_Default);
}

// Releases the surface's GL objects and each reference to it held here; the record itself stays
// the caller's to free. Framebuffers go first, then the targets are repaired, and the texture and
// renderbuffers are deleted last, when this manager's cache no longer uses them.
void FramebufferManagerGLES::DestroySurface(
    RenderSurfaceGLES* surface, FramebufferManagerGLES* const* others, int otherCount)
{
    if (surface == nullptr)
        return;
    for (int i = 0; i < otherCount; ++i)
    {
        FramebufferManagerGLES* other = others[i];
        if (other == nullptr || other == this)
            continue;
        other->RemoveSurfaceFromTargets(surface);
        other->QueueDeferredDeletion(*surface);
    }

    dynamic_array<RenderSurfaceBase*>& queue = m_Device.MipmapQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), static_cast<RenderSurfaceBase*>(surface)), queue.end());

    const GLuint remembered = m_GL.BoundFramebuffer(0);
    bool rememberedDeleted = false;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!it->first.UsesSurface(*surface))
        {
            ++it;
            continue;
        }
        // A registered framebuffer is its owner's to delete.
        auto registered = std::find(m_RegisteredFramebuffers.begin(), m_RegisteredFramebuffers.end(), it->second);
        if (registered != m_RegisteredFramebuffers.end())
            m_RegisteredFramebuffers.erase(registered);
        else
        {
            // A deleted framebuffer must not be bound again after the loop.
            rememberedDeleted |= it->second == remembered;
            DetachAndDelete(it->second, it->first);
        }
        it = m_Framebuffers.erase(it);
    }
    if (!rememberedDeleted)
        m_GL.BindFramebuffer(0, remembered);

    m_CurrentFramebuffer = m_GL.BoundFramebuffer(0);
    // Both flags are computed while the set-ups still name the surface; after
    // RemoveSurfaceFromTargets the test would find nothing.
    const bool pendingValid = m_PendingValid && !FramebufferKeyGLES::FromSetup(m_Pending).UsesSurface(*surface);
    const bool currentValid = m_CurrentValid && !FramebufferKeyGLES::FromSetup(m_Current).UsesSurface(*surface);
    if (!pendingValid && m_PendingValid)
        RADIR_LOG_ERROR("RenderTexture warning: Destroying active render texture. Switching to main context.");
    // Neither target may keep pointing at the record the caller frees next.
    RemoveSurfaceFromTargets(surface);
    m_PendingValid = pendingValid;
    m_CurrentValid = currentValid;
    ReestablishTarget(currentValid, pendingValid);

    if (surface->textureID != 0)
        m_Device.DeleteSurfaceTexture(m_GL, surface->textureID);
    m_GL.DeleteRenderbuffer(surface->renderbuffer);
    m_GL.DeleteRenderbuffer(surface->stencilRenderbuffer);
}

// Resets the default target to the context's back buffer. A framebuffer name already held is kept,
// and one is generated only if there is none. The applied state is then forgotten, so that the
// next flush binds and sets the rectangles again.
void FramebufferManagerGLES::RebuildDefaultTarget()
{
    m_DefaultColor = RenderSurfaceGLES {};
    m_DefaultColor.isColor = true;
    m_DefaultColor.isBackBuffer = true;
    m_DefaultColor.dimension = 2;
    m_DefaultColor.depth = 1;
    m_DefaultDepth = RenderSurfaceGLES {};
    m_DefaultDepth.isBackBuffer = true;
    m_DefaultDepth.dimension = 2;
    m_DefaultDepth.depth = 1;
    // Until the host hands in its display surfaces, the default target is the context's own back
    // buffer, at its size.
    m_DefaultColor.width = m_DefaultDepth.width = GetMasterBackBufferWidthGLES();
    m_DefaultColor.height = m_DefaultDepth.height = GetMasterBackBufferHeightGLES();
    SyncDefaultColorSpace();
    m_Default = MakeDefaultSetup();
    if (m_DefaultFramebuffer == kGLNoName)
        m_DefaultFramebuffer = m_GL.GenFramebuffer();
    m_Framebuffers[FramebufferKeyGLES::FromSetup(m_Default)] = m_DefaultFramebuffer;

    m_ChangePending = true;
    m_CurrentFramebuffer = m_GL.BoundFramebuffer(0);
    m_AppliedViewport = RectInt {};
    m_AppliedScissor = RectInt {};
    ReestablishTarget(m_CurrentValid, m_PendingValid);
    ApplyDeferredDeletions();
}

// Changes this one flag and leaves the others. Keys do not include surface flags, so the default
// target's cache entry stays valid.
void FramebufferManagerGLES::SyncDefaultColorSpace()
{
    if (IsMasterBackBufferSRGBGLES())
        m_DefaultColor.flags |= kSurfaceSRGB;
    else
        m_DefaultColor.flags &= ~uint32_t(kSurfaceSRGB);
}

// Deletes the framebuffers that use objects destroyed through another manager; the objects
// themselves are deleted there. GL may hand out a freed name again, and a stale entry would then
// match a new surface with the same name.
void FramebufferManagerGLES::ApplyDeferredDeletions()
{
    if (m_DeferredTextures.empty() && m_DeferredRenderbuffers.empty())
        return;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        const FramebufferKeyGLES& key = it->first;
        bool used = false;
        for (uint32_t texture : m_DeferredTextures)
            used = used || key.UsesTexture(texture);
        for (GLuint renderbuffer : m_DeferredRenderbuffers)
            used = used || key.UsesRenderbuffer(renderbuffer);
        if (!used)
        {
            ++it;
            continue;
        }
        DetachAndDelete(it->second, key);
        it = m_Framebuffers.erase(it);
    }
    m_DeferredTextures.clear();
    m_DeferredRenderbuffers.clear();
}

// Empties the cache without GL calls, so the framebuffers are not deleted here. The default
// framebuffer's name is kept, and RebuildDefaultTarget enters it again.
void FramebufferManagerGLES::ForgetFramebuffers()
{
    m_Framebuffers.clear();
    m_RegisteredFramebuffers.clear();
}
