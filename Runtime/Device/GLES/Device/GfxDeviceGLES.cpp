/*
 * Brings the GL device up and down, switches its contexts, brackets frames and recovers from
 * context loss. A registered creator makes the object, and Init then creates the GL context, the
 * context table and the GL interface before it selects the master context. From there
 * render-target work goes through the selected context's framebuffer manager, so a context must be
 * selected before state is invalidated or a frame begins. Context loss drops the GL names held by
 * each context, selects the master again and invalidates the cached state.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Skinning/TransformFeedbackSkinning.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/SurfaceTransferGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <new>

namespace
{
// The API level of the GL back end, written once by Init.
int s_ApiLevelGLES = 0;
// Set by Init only once the GL interface has started; the destructor compares it with `this` to
// learn whether Init got that far.
GfxDeviceGLES* s_DeviceGLES = nullptr;

// Level 1 gives the ES 2.0 renderer; a level that no test accepts gives the null renderer.
int RendererForApiLevel(int level)
{
    if (level == 1)
        return kGfxRendererOpenGLES20;
    if (IsApiLevelES3(level))
        return kGfxRendererOpenGLES3x;
    if (IsApiLevelDesktop(level))
        return kGfxRendererOpenGLCore;
    return kGfxRendererNull;
}
} // namespace

GfxDeviceGLES* GetRealGfxDeviceGLES()
{
    return s_DeviceGLES;
}

GfxThreadableDevice* CreateGfxDeviceGLES(int renderer)
{
    // The id is only checked here. The device's `renderer` field is set later, by Init, from the
    // API level.
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return nullptr;
    return NewGfxDevice<GfxDeviceGLES>();
}

void RegisterGfxDeviceGLES()
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, &CreateGfxDeviceGLES);
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &CreateGfxDeviceGLES);
    RegisterGfxDeviceCreator(kGfxRendererOpenGLCore, &CreateGfxDeviceGLES);
}

GfxDeviceGLES::GfxDeviceGLES()
{
    m_VertexStageValuesOnly = true;
    m_State.worldMatrix.SetIdentity();
    m_State.projectionMatrix.SetIdentity();
    m_State.worldViewMatrix.SetIdentity();
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // Read up front because s_DeviceGLES is cleared at the end. It limits the shutdown event and
    // the sampler deletion to a device that Init published.
    const bool initialized = s_DeviceGLES == this;
    // GL deletions act on the current context, so the master is made current before anything is
    // released.
    MakeMasterContextCurrentGLES();
    if (initialized)
        NotifyGraphicsDeviceEvent(renderer, 1);
    // Needs the context table, which is destroyed further down.
    if (m_Contexts != nullptr)
        ReleaseReadbackResolveGLES(GetSurfaceContext(), m_ReadbackResolve);
    ClearTransformFeedbackPrograms();
    DestroyComputeResourcesGLES(m_Compute);
    ReleaseBaseResources();
    m_State.constantBuffers.RemoveAll();
    ReleaseDynamicVBO();
    DestroyBufferManager();
    m_VertexDeclarations.Clear();
    if (initialized && GetGraphicsCaps().gl.hasSamplerObjects)
        for (GLuint& sampler : m_State.presetSamplers)
            if (sampler != 0)
                m_GL.DeleteSampler(sampler);
    if (m_Contexts != nullptr)
    {
        // The table's destructor deletes vertex arrays through m_GL, so it runs before m_GL is
        // detached from the device state.
        m_Contexts->~ContextTableGLES();
        FreeLabeled(m_Contexts, kMemGfxDevice);
        m_Contexts = nullptr;
    }
    ReleaseHostBlitResourcesGLES();
    // Withdraws the published state only if it is this device's own; a state published by another
    // device stays.
    if (GetCurrentDeviceStateGLES() == &m_State)
        SetCurrentDeviceStateGLES(nullptr);
    m_GL.SetDeviceState(nullptr);
    if (s_DeviceGLES == this)
        s_DeviceGLES = nullptr;
}

// The order matters: each step uses what the earlier ones set up. Level 1 asks for a version 2
// context and any other level for version 3. When m_GL.Init fails, the table is already allocated
// and is left for the destructor to free, while s_DeviceGLES stays unset.
bool GfxDeviceGLES::Init(int apiLevel)
{
    s_ApiLevelGLES = apiLevel;
    // Without a context nothing below can run: the host reports the failure and exits.
    if (!CreateMasterGraphicsContext(apiLevel == 1 ? 2 : 3))
    {
        RADIR_LOG_ERROR(
            FormatString("OpenGL ES context could not be created: %s", GetGraphicsContextFailureGLES()).c_str());
        return false;
    }
    SetCurrentDeviceStateGLES(&m_State);
    renderer = RendererForApiLevel(apiLevel);

    void* memory = AllocateForNew(sizeof(ContextTableGLES), kMemGfxDevice, alignof(ContextTableGLES), __FILE__, __LINE__);
    m_Contexts = new (memory) ContextTableGLES(m_GL, m_FramebufferHooks);
    if (!m_GL.Init(apiLevel))
        return false;
    m_State.gl = &m_GL;
    m_GL.SetDeviceState(&m_State);
    s_DeviceGLES = this;
    // The shader system's CreateGpuProgram builds GLSL programs through this device's GL.
    InstallGlslGpuProgramFactoryGLES();

    // The table is still empty, so key 1 is registered like any other key and becomes the master.
    // This has to come before InvalidateState, which dereferences the selected context.
    SetActiveContext(reinterpret_cast<void*>(ContextTableGLES::kMasterKey));

    const GraphicsCaps& caps = GetGraphicsCaps();
    PrintToConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsApiLevelES(apiLevel) ? " ES " : " ",
        caps.gl.glMajorVersion, caps.gl.glMinorVersion);

    InitRenderState();
    InvalidateState();

    threadable = true;
    depthBias = 0;
    slopeDepthBias = 0;
    NotifyGraphicsDeviceEvent(renderer, 0);
    return true;
}

FramebufferManagerGLES& GfxDeviceGLES::GetFramebufferManager()
{
    // A context is selected from Init on; context loss selects the master again at once.
    return m_Contexts->Current()->framebuffers;
}

// Needs a selected context. Besides the cached render state it marks the matrices dirty and makes
// the framebuffer manager forget its binding, so nothing relies on what GL was told earlier.
void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_State.dirtyBits |= kDeviceDirtyMatrices;
    ResetRenderState();
    ApplyFrontFace();
    GetFramebufferManager().ForgetBinding();
}

void GfxDeviceGLES::BeginPluginRendering()
{
    GetFramebufferManager().FlushTarget();
}

void GfxDeviceGLES::EndPluginRendering()
{
    // Plugin code can change GL state without going through m_GL, so the cached values no longer
    // count.
    InvalidateState();
}

int GfxDeviceGLES::GetApiLevel() const
{
    return GetGraphicsCaps().gl.apiLevel;
}

bool GfxDeviceGLES::HasDelayedFrameStats() const
{
    return true;
}

void GfxDeviceGLES::BeginFrame()
{
    insideFrame = true;
    FramebufferManagerGLES& framebuffers = GetFramebufferManager();
    framebuffers.SyncDefaultColorSpace();
    framebuffers.ActivateByIndex(0, true);
}

void GfxDeviceGLES::EndFrame()
{
    FramebufferManagerGLES& framebuffers = GetFramebufferManager();
    // Contents are invalidated only while the selected context's default framebuffer is bound;
    // with another target bound this step is skipped.
    if (GetGraphicsCaps().gl.hasInvalidateFramebuffer && m_GL.BoundFramebuffer(0) == framebuffers.DefaultFramebuffer())
        framebuffers.InvalidateAttachments(0, true);
    GetBufferManager().AdvanceFrame();
    if (GetGraphicsCaps().finishBeforeTextureUpload)
        m_State.finishedThisFrame = false;
    insideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    PresentFrameGLES();
}

bool GfxDeviceGLES::IsValidState() const
{
    return IsGraphicsContextValidGLES();
}

// Returns false, with nothing touched, when the loss query itself fails. Otherwise the state is
// invalidated, and after a real loss the resources are rebuilt first.
bool GfxDeviceGLES::HandleInvalidState()
{
    bool lost = false;
    if (!QueryGraphicsContextLostGLES(lost))
        return false;
    if (lost)
        ResetDynamicResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::FinishRendering()
{
    m_GL.gl.glFinish();
}

void GfxDeviceGLES::MakeContextCurrent()
{
    MakeMasterContextCurrentGLES();
}

void GfxDeviceGLES::ReleaseContext()
{
    // Must precede the release, since GL commands need a current context.
    m_GL.SubmitCommands(0);
    ClearCurrentContextGLES();
}

ContextResourcesGLES& GfxDeviceGLES::SelectContext(void* contextKey)
{
    // The pointer only carries a number: it is converted to an integer key and not dereferenced.
    return m_Contexts->Select(reinterpret_cast<uintptr_t>(contextKey));
}

void GfxDeviceGLES::SetActiveContext(void* contextKey)
{
    // Selection comes first because the following steps work on the newly selected context.
    ContextResourcesGLES& context = SelectContext(contextKey);
    ResetRenderState();
    // Mipmaps of surfaces rendered in the previous context are made now that rendering ended.
    m_FramebufferHooks.RunMipmapQueue(m_GL);
    context.framebuffers.RebuildDefaultTarget();
    // These point into the selected context's framebuffer manager, which keeps ownership, so they
    // are set again at each switch.
    backBufferColor = &context.framebuffers.DefaultColor();
    backBufferDepth = &context.framebuffers.DefaultDepth();
}

void GfxDeviceGLES::ResetDynamicResources()
{
    // Buffer names are forgotten rather than deleted, since objects of a lost context no longer
    // exist.
    GetBufferManager().ForgetAllBuffers();
    ClearTransformFeedbackPrograms();
    ReleaseDynamicVBO();
    dynamicVBO = CreateDynamicVBO();
    ReloadGfxResources(4 | 2 | 1);
    // Visits each registered context, not just the selected one, because framebuffer and
    // vertex-array names belong to single contexts.
    m_Contexts->ForEach(
        [this](ContextResourcesGLES& context)
        {
            context.framebuffers.ForgetFramebuffers();
            context.framebuffers.Blitter().Destroy(m_GL);
            context.framebuffers.DisplayBlitter().Destroy(m_GL);
            if (context.defaultVertexArray != 0)
                m_GL.BindVertexArray(context.defaultVertexArray);
        });
    m_Contexts->ClearSelection();
    // Every render-target operation works on the selected context's manager: select the master
    // again before the state is invalidated, instead of leaving nothing selected.
    SetActiveContext(reinterpret_cast<void*>(ContextTableGLES::kMasterKey));
    InvalidateState();
}

int GfxDeviceGLES::GetDefaultRenderTextureFormat() const
{
    return GetGraphicsCaps().gl.defaultRenderTextureFormat;
}

int GfxDeviceGLES::GetDefaultHDRRenderTextureFormat() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Format 2 is used when supported; otherwise the result equals GetDefaultRenderTextureFormat.
    return caps.supportsRenderTextureFormat[2] ? 2 : caps.gl.defaultRenderTextureFormat;
}

// Only creates the object. ResetDynamicResources releases the old one before it stores the result
// in dynamicVBO.
DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    if (GetGraphicsCaps().gl.useMappedDynamicVBO)
        return CreateInstalledDynamicVBO(*this, 2, 1024 * 1024, 64 * 1024);
    return CreateInstalledDynamicVBO(*this, 1, 0, 0);
}

void GfxDeviceGLES::ThreadableNoOpHook() { }

bool GfxDeviceGLES::AlwaysFalseQuery() const
{
    return false;
}

bool GfxDeviceGLES::SetActiveDisplay(int)
{
    return false;
}

uint32_t GfxDeviceGLES::GetDefaultFramebuffer()
{
    // A constant, not the selected context's own name; EndFrame takes that from the framebuffer
    // manager's DefaultFramebuffer.
    return 0;
}

void GfxDeviceGLES::SetLineSmoothing(bool enable)
{
    // Without this cap the request is dropped and not recorded.
    if (!GetGraphicsCaps().gl.hasPolygonMode)
        return;
    if (enable)
        m_GL.EnableCapability(9);
    else
        m_GL.DisableCapability(9);
}
