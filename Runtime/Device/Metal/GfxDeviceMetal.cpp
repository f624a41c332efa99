/*
 * Turns the engine's device calls into Metal render passes that are recorded into one command
 * buffer per frame. The host starts a frame with MetalFrameStart, which makes the default targets
 * pending; the first clear or draw then opens an encoder, and a target change or PresentFrame
 * closes it. MetalFrameEnd hands the command buffer over and empties the slot for the next frame.
 * Device methods and host functions share the state behind GetMetalState, whose passState decides
 * whether a call reaches an encoder at once or waits for BeginRenderPass. CreateMetalGfxDevice
 * must find the Metal device before it constructs the object, because the constructor already
 * makes buffers on it.
 */
#include "Runtime/Device/Metal/GfxDeviceMetal.h"

#include "Platform/System/PhysicalMemory.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
// CreateMetalGfxDevice stores the class found for entry i in classes[i], so the order here is the
// index order of that array. The length also has to agree with the loop there and with the array
// in MetalGlobalState.
const char* const kMetalClassNames[14] = {"MTLDepthStencilDescriptor", "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor", "MTLRenderPipelineColorAttachmentDescriptor", "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor", "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor", "MTLRenderPassStencilAttachmentDescriptor", "MTLSamplerDescriptor",
    "MTLVertexDescriptor", "MTLVertexAttributeDescriptor", "MTLVertexBufferLayoutDescriptor", "MTLTextureDescriptor"};

// The setup's head up to and with the int32 after the cube face: what makes a new pass.
constexpr size_t kTargetCompareBytes = 22 * sizeof(int32_t);
// SetRenderTargets compares this many leading bytes, 22 * 4 = 88. A field added or moved ahead of
// flags would shift what the comparison covers, and this stops the build instead.
static_assert(offsetof(RenderTargetSetup, flags) == kTargetCompareBytes, "surfaces, count, mip, face, reserved");

// Doubles from 1 until the value is reached: 3000 gives 4096, 4096 stays, 0 and 1 give 1. Above
// 0x80000000 the result stays at 0x80000000; without that stop the next shift would give 0 and the
// loop would not end.
uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result != 0x80000000u)
        result <<= 1;
    return result;
}

// Both ends are included, and nothing checks them against the table's size, so callers must pass
// indices that fit.
void SetRange(bool* table, int first, int last)
{
    for (int i = first; i <= last; ++i)
        table[i] = true;
}

// Most values are fixed for the back end. Only the name and the sample counts are asked of the
// device, and the memory size comes from the system. It runs before the device object exists, so
// it may use nothing but its argument and global state.
void FillMetalCaps(mtl::Device& device)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    PrintToConsole("Initializing Metal device caps: %s\n", device.name().c_str());
    caps.rendererName = device.name().c_str();
    caps.vendorName = "Apple";
    caps.driverVersionText = "Metal";
    caps.apiVersionText = "Metal";
    caps.fullVersionText = "Metal";
    caps.shaderLevel = 30;
    caps.shaderFeatureBits = 134;
    caps.gl.hasVertexTextures = true;
    caps.maxAnisotropy = 16;
    caps.maxTextureImageUnits = 16;
    caps.maxTextureCoords = 16;
    caps.maxTextureUnitsForDelete = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubemapSize = 4096;
    caps.maxRenderTextureSize = 4096;
    caps.maxRenderTargets = 4;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.supportsAnisotropicFiltering = true;
    caps.hasMipLodBias = true;
    caps.supportsMipMaxLevel = true;
    caps.supportsRenderTextureMSAA = true;
    caps.blendMinMax = true;
    caps.supports3DTextures = true;
    caps.hasSRGBBlitControl = true;
    caps.hasStencil = true;
    caps.hasTwoSidedStencil = true;
    caps.supportsDepthRenderTexture = true;
    caps.supportsDepthCubeTextures = true;
    caps.supportsShadowSamplers = true;
    caps.supportsTimerQuery = false;
    caps.supportsTransformFeedback = false;
    caps.isDesktopGLCore = false;
    caps.isOpenGLES2 = false;
    // The further flags that Metal supports on this hardware.
    caps.supportsNonES2Features = true;
    caps.supportsMSAAResolve = true;
    caps.blendSeparateAlpha = true;
    caps.blendSubtract = true;
    caps.supportsMipmappedRenderTextures = true;
    caps.supportsInstancing = true;
    caps.supportsRenderTextures = true;
    caps.renderLoopFlag = true; // no front-to-back sort needed
    caps.supportsRenderToCubemap = true;
    caps.supportsDepthStencilTexture = true;
    caps.supportsNativeShadowMaps = true;
    caps.supportsHalfFloatVertices = true;
    caps.textureOriginTopLeft = true;
    caps.supportsComputeShaders = false;
    caps.isOpenGLESFamily = false;
    SetRange(caps.supportsTextureFormat, 14, 20);
    SetRange(caps.supportsTextureFormat, 30, 33);
    SetRange(caps.supportsTextureFormat, 41, 47);
    // The ranges set above leave 9 to 12 alone, so this only matters for entries that were already
    // true before this function ran.
    for (int format = 9; format <= 12; ++format)
        caps.supportsTextureFormat[format] = false;
    SetRange(caps.supportsRenderTextureFormat, 0, 6);
    caps.supportsRenderTextureFormat[8] = true;
    SetRange(caps.supportsRenderTextureFormat, 11, 19);
    const int memoryMB = GetPhysicalMemoryMB();
    // The lower bound of 1 keeps a zero or negative size from turning into a huge unsigned number.
    // A quarter of the rounded size is reported: 3000 MB rounds to 4096 and gives 1024.
    caps.videoMemoryMB = float(RoundUpToPowerOfTwo(uint32_t(std::max(memoryMB, 1))) / 4);
    // Bit n stands for n samples, so 0x14 means 2 and 4. This is the answer when the device has no
    // query for sample counts.
    int32_t mask = 0x14;
    if (device.respondsToSupportsTextureSampleCount)
    {
        // The query replaces the default completely. A device that supports 2 and 4 gives 4 + 16 =
        // 0x14 again, and one that also supports 8 gives 0x114.
        mask = 0;
        for (int samples : {2, 4, 8})
            mask |= device.supportsTextureSampleCount(samples) ? (1 << samples) : 0;
    }
    for (int32_t& entry : caps.msaaSampleMasks)
        entry = mask;
}

// Makes a command buffer only when the slot is empty, so repeated calls within a frame go on
// recording into the same one. The queue is fetched anew on each call if the host has a hook for
// it. With no queue the slot stays null, which callers must test.
void EnsureCommandBuffer()
{
    MetalGlobalState& state = GetMetalState();
    const MetalHostHooks& hooks = GetMetalHostHooks();
    if (hooks.getCommandQueue != nullptr)
        state.queue = hooks.getCommandQueue();
    if (state.commandBuffer == nullptr && state.queue != nullptr)
        state.commandBuffer = state.queue->commandBuffer();
}

// The device that the host's free functions act on. The constructor sets it and the destructor
// clears it; while it is null those functions skip their device work.
GfxDeviceMetal* s_DeviceMetal = nullptr;
} // namespace

// The state is built at the first call and outlives any device object, so what a destroyed device
// leaves in it is still there for the next one.
MetalGlobalState& GetMetalState()
{
    static MetalGlobalState s_State;
    return s_State;
}

// Returns null for another renderer or when the host supplies no Metal device. The display hook
// runs before the screen size and the device are asked for.
GfxThreadableDevice* CreateMetalGfxDevice(int renderer)
{
    if (renderer != kGfxRendererMetal)
        return nullptr;
    MetalGlobalState& state = GetMetalState();
    for (int i = 0; i < 14; ++i)
        state.classes[i] = mtl::ClassNamed(kMetalClassNames[i]);
    const MetalHostHooks& hooks = GetMetalHostHooks();
    if (hooks.initMainDisplayRendering != nullptr)
        hooks.initMainDisplayRendering();
    uint32_t width = 0;
    uint32_t height = 0;
    if (hooks.getScreenSize != nullptr)
        hooks.getScreenSize(width, height);
    PrintToConsole("Init: screen size %ux%u\n", width, height);
    state.device = hooks.getMetalDevice != nullptr ? static_cast<mtl::Device*>(hooks.getMetalDevice()) : nullptr;
    // The constructor dereferences this pointer through Device(), so a missing device has to end
    // creation here.
    if (state.device == nullptr)
        return nullptr;
    FillMetalCaps(*state.device);
    SetMetalGpuProgramFactory(&CreateGpuProgramMetal);
    return NewGfxDevice<GfxDeviceMetal>();
}

void RegisterGfxDeviceMetal()
{
    RegisterGfxDeviceCreator(kGfxRendererMetal, &CreateMetalGfxDevice);
}

// Requires state.device to be set, since the ring and the default attribute buffer are allocated
// from it.
GfxDeviceMetal::GfxDeviceMetal()
    : m_Declarations(std::make_unique<VertexDeclarationCacheMetal>())
{
    MetalGlobalState& state = GetMetalState();
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
    // These two surfaces live in the global state and keep their addresses for good. Setups can
    // therefore point at them while BeginFrame replaces their contents.
    for (RenderSurfaceMetal* surface : {&state.defaultColor, &state.defaultDepth})
    {
        surface->samples = 1;
        surface->dimension = 2;
        surface->isBackBuffer = true;
    }
    state.defaultColor.isColor = true;
    state.defaultDepth.isColor = false;
    backBufferColor = &state.defaultColor;
    backBufferDepth = &state.defaultDepth;
    m_Ring.StartBuffer(Device(), state.frameNumber.load(), state.completedFrame.load());
    InvalidateState();
    ResetFrameStats();
    depthBias = 0;
    slopeDepthBias = 0;
    renderer = kGfxRendererMetal;
    threadable = true;
    invertCulling = false;
    auxiliaryValue = -1;
    auxiliaryValue2 = 2;
    // Four floats of 1 in a 16-byte buffer, described as stream 4, the first index after the
    // streams 0 to 3 that m_BoundStreams tracks.
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultAttributes = Device().newBufferWithBytes(ones, sizeof(ones), 0);
    m_DefaultChannel.stream = 4;
    m_DefaultChannel.offset = 0;
    m_DefaultChannel.format = kVertexFormatFloat;
    m_DefaultChannel.dimension = 4;
    // Filling each byte with 0xFF makes each int32 entry -1, in place of the zeros from the member
    // initializer.
    std::memset(m_TextureTable, 0xFF, sizeof(m_TextureTable));
    s_DeviceMetal = this;
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    ReleaseBaseResources();
    ReleaseDynamicVBO();
    m_Ring.Release();
    m_Caches.Clear();
    m_Declarations.reset();
    MetalGlobalState& state = GetMetalState();
    state.encoder.reset();
    state.passState = RenderPassState::Ended;
    // Cleared only if it still points here, so destroying an old device does not unhook one
    // created after it.
    if (s_DeviceMetal == this)
        s_DeviceMetal = nullptr;
    backBufferColor = nullptr;
    backBufferDepth = nullptr;
}

// Forgets what the last encoder was given. A new Metal encoder inherits no bindings, so anything
// still remembered as set would be missing from it. Null, -1 and the dirty flags stand for nothing
// set yet.
void GfxDeviceMetal::InvalidateState()
{
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    m_RebindTextures = true;
    for (int i = 0; i < 4; ++i)
    {
        m_BoundStreams[i] = nullptr;
        m_BoundOffsets[i] = -1;
    }
    m_EncoderPipeline = nullptr;
    m_StencilRef = -1;
}

// Without an open encoder this does nothing: the rectangle waits in the global state, and
// BeginRenderPass applies it once its encoder exists. The last two arguments are the depth range.
void GfxDeviceMetal::ApplyViewport()
{
    MetalGlobalState& state = GetMetalState();
    if (state.passState != RenderPassState::Encoding || state.encoder == nullptr)
        return;
    const RectInt& r = state.viewport;
    state.encoder->setViewport(r.x, r.y, r.width, r.height, 0.0, 1.0);
}

void GfxDeviceMetal::ApplyScissor()
{
    MetalGlobalState& state = GetMetalState();
    if (state.passState != RenderPassState::Encoding || state.encoder == nullptr)
        return;
    const RectInt& r = state.scissor;
    state.encoder->setScissorRect(r.x, r.y, r.width, r.height);
}

// Opens an encoder on the targets in state.setup. In clearFlags, 1 clears color, 2 depth and 4
// stencil: a value of 3 clears color and depth while stencil follows the setup's depth load
// action. All color attachments get the same clear color.
void GfxDeviceMetal::BeginRenderPass(uint32_t clearFlags, const ColorRGBAf& color, uint32_t stencil, float depth)
{
    MetalGlobalState& state = GetMetalState();
    EnsureCommandBuffer();
    if (state.commandBuffer == nullptr)
        return; // no queue: a pass never starts without a command buffer
    const RenderTargetSetup& setup = state.setup;
    // A setup without a cube face has -1, as in MetalFrameStart, and the clamp turns that into
    // slice 0.
    const int slice = std::clamp(setup.cubeFace, 0, 5);
    mtl::RenderPassDescriptor pass;
    for (int i = 0; i < setup.colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
    {
        RenderSurfaceMetal* surface = AsMetalSurface(setup.color[i]);
        // A surface without a texture leaves its slot unused, and the later attachments keep their
        // own indices.
        if (surface == nullptr || surface->texture == nullptr)
            continue;
        mtl::RenderPassColorAttachmentDescriptor& attachment = pass.colorAttachments[i];
        pass.hasColor[i] = true;
        attachment.texture = surface->texture;
        attachment.slice = slice;
        attachment.level = setup.mipLevel;
        attachment.clearColor[0] = color.r;
        attachment.clearColor[1] = color.g;
        attachment.clearColor[2] = color.b;
        attachment.clearColor[3] = color.a;
        // A requested clear wins over the setup's load action; without one, the old contents are
        // loaded unless the setup says they don't matter.
        attachment.loadAction = (clearFlags & 1) != 0          ? mtl::kLoadClear
            : setup.colorLoadAction[i] == kSurfaceLoadDontCare ? mtl::kLoadDontCare
                                                               : mtl::kLoadLoad;
        attachment.storeAction
            = setup.colorStoreAction[i] == kSurfaceStoreDontCare ? mtl::kStoreDontCare : mtl::kStoreStore;
        if (surface->samples >= 2)
        {
            // A multisampled surface always resolves, whatever its store action says.
            attachment.storeAction = mtl::kStoreMultisampleResolve;
            // For a color surface secondTexture receives the resolved pixels, while for a depth
            // surface, further down, it holds the stencil texture.
            attachment.resolveTexture = surface->secondTexture;
        }
    }
    RenderSurfaceMetal* depthSurface = AsMetalSurface(setup.depthSurface);
    if (depthSurface != nullptr)
    {
        const int depthLoad = setup.depthLoadAction == kSurfaceLoadDontCare ? mtl::kLoadDontCare : mtl::kLoadLoad;
        // Multisampled depth and stencil are dropped at the end of the pass even if the setup asks
        // to store them, so a later pass cannot load them back.
        const int depthStore = setup.depthStoreAction == kSurfaceStoreDontCare || depthSurface->samples >= 2
            ? mtl::kStoreDontCare
            : mtl::kStoreStore;
        if (depthSurface->texture != nullptr)
        {
            pass.hasDepth = true;
            pass.depthAttachment.texture = depthSurface->texture;
            pass.depthAttachment.slice = slice;
            pass.depthAttachment.clearDepth = depth;
            pass.depthAttachment.loadAction = (clearFlags & 2) != 0 ? mtl::kLoadClear : depthLoad;
            pass.depthAttachment.storeAction = depthStore;
        }
        // Stencil shares the load and store choice made for depth but has its own clear flag, so
        // one can be cleared while the other is kept.
        if (depthSurface->secondTexture != nullptr)
        {
            pass.hasStencil = true;
            pass.stencilAttachment.texture = depthSurface->secondTexture;
            pass.stencilAttachment.slice = slice;
            pass.stencilAttachment.clearStencil = stencil;
            pass.stencilAttachment.loadAction = (clearFlags & 4) != 0 ? mtl::kLoadClear : depthLoad;
            pass.stencilAttachment.storeAction = depthStore;
        }
    }
    state.encoder = state.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // Must come before the two calls below, which return at once unless the state is Encoding.
    state.passState = RenderPassState::Encoding;
    ApplyViewport();
    ApplyScissor();
}

// Covers a pending pass as well as an ended one. With no clear flags the color and depth passed
// here have no effect. If there is no command buffer the state does not become Encoding.
void GfxDeviceMetal::EnsureRenderPass()
{
    if (GetMetalState().passState != RenderPassState::Encoding)
        BeginRenderPass(0, ColorRGBAf(0, 0, 0, 0), 0, 1.0f);
}

// Closes the encoder if one is open, then makes the default surfaces current in either case. A
// pending pass that saw neither a clear nor a draw is dropped with nothing recorded.
void GfxDeviceMetal::EndRenderPass()
{
    MetalGlobalState& state = GetMetalState();
    if (state.passState == RenderPassState::Encoding && state.encoder != nullptr)
    {
        state.encoder->endEncoding();
        state.encoder.reset();
        // Read before the reset below replaces the color target. Only the first color surface gets
        // its mipmaps generated.
        RenderSurfaceMetal* color = AsMetalSurface(state.setup.color[0]);
        const uint32_t mipFlags = kSurfaceMipMapped | kSurfaceGenerateMips;
        if (color != nullptr && color->texture != nullptr && (color->flags & mipFlags) == mipFlags
            && state.commandBuffer != nullptr)
        {
            // Metal allows one open encoder per command buffer, so the blit can start only after
            // endEncoding above. Both mip flags are needed to get here.
            mtl::BlitEncoderRef blit = state.commandBuffer->blitCommandEncoder();
            blit->generateMipmapsForTexture(color->texture);
            blit->endEncoding();
        }
    }
    state.passState = RenderPassState::Ended;
    state.setup.color[0] = &state.defaultColor;
    state.setup.depthSurface = &state.defaultDepth;
    state.setup.mipLevel = 0;
    const RectInt full {0, 0, state.defaultColor.width, state.defaultColor.height};
    state.viewport = full;
    state.scissor = full;
}

// Records the targets and leaves the encoder to the first clear or draw. The viewport and scissor
// become the whole mip level: a 1024 x 512 surface at level 2 gives 256 x 128, and no color
// surface gives 0 x 0.
void GfxDeviceMetal::SetAppliedTargets(const RenderTargetSetup& setup)
{
    MetalGlobalState& state = GetMetalState();
    // Has to run before the copy: it reads the old setup to generate mipmaps and then writes the
    // default targets into it, which would overwrite the new ones.
    EndRenderPass();
    std::memcpy(static_cast<void*>(&state.setup), &setup, sizeof(RenderTargetSetup));
    state.passState = RenderPassState::Pending;
    const RenderSurfaceBase* color = setup.color[0];
    const int width = color != nullptr ? color->width >> setup.mipLevel : 0;
    const int height = color != nullptr ? color->height >> setup.mipLevel : 0;
    state.viewport = RectInt {0, 0, width, height};
    state.scissor = state.viewport;
}

// Unlike SetRenderTargets, this ends the current pass even if the targets are the same, and it
// neither counts a change nor invalidates cached state.
void GfxDeviceMetal::ApplyRenderTargets(const RenderTargetSetup& setup)
{
    SetAppliedTargets(setup);
}

void GfxDeviceMetal::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Other flags or load and store actions alone do not start a new pass.
    if (std::memcmp(&setup, &GetMetalState().setup, kTargetCompareBytes) == 0)
        return;
    frameStats.renderTargetChanges += 1;
    InvalidateState();
    SetAppliedTargets(setup);
}

// While the pass is pending, the clear costs no draw because it becomes the load action of the new
// encoder. In the other states the host draws a quad, and without that hook nothing happens. A
// second clear right after the first therefore takes the quad path.
void GfxDeviceMetal::Clear(
    uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil, const ShaderPassContext& passContext)
{
    if (GetMetalState().passState == RenderPassState::Pending)
    {
        BeginRenderPass(clearFlags, color, stencil, depth);
        return;
    }
    const MetalHostHooks& hooks = GetMetalHostHooks();
    if (hooks.drawClearQuad != nullptr)
        hooks.drawClearQuad(clearFlags, color, passContext);
}

namespace
{
// The back buffer's rows run the other way: flip within the surface height.
RectInt FlipForSurface(const RectInt& rect, const RenderSurfaceBase* surface)
{
    // Only back buffer surfaces are flipped; other rectangles pass through unchanged.
    if (surface == nullptr || !surface->isBackBuffer)
        return rect;
    const int hs = surface->height;
    // The two edges measured from the other side. With height 100, y 10 and height 30 they are 60
    // and 90, giving y 60 and height 30. Taking the minimum and maximum also handles a negative
    // height, and a part below 0 is cut off: y 80 with height 40 gives -20 and 20, so y 0 and
    // height 20.
    const int a = hs - rect.y - rect.height;
    const int b = hs - rect.y;
    RectInt flipped = rect;
    flipped.y = std::max(0, std::min(a, b));
    flipped.height = std::max(0, std::max(a, b) - flipped.y);
    return flipped;
}
} // namespace

// GetViewport returns the caller's rectangle, while the encoder gets the flipped one. The flip
// depends on the current color target, and a target change resets the flipped copy, so set the
// viewport after the targets.
void GfxDeviceMetal::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    MetalGlobalState& state = GetMetalState();
    state.viewport = FlipForSurface(rect, state.setup.color[0]);
    ApplyViewport();
}

void GfxDeviceMetal::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
    MetalGlobalState& state = GetMetalState();
    state.scissor = FlipForSurface(rect, state.setup.color[0]);
    ApplyScissor();
}

// Metal has no switch for the scissor test, so turning it off means a rectangle as large as the
// color target.
void GfxDeviceMetal::DisableScissor()
{
    m_ScissorEnabled = false;
    MetalGlobalState& state = GetMetalState();
    const RenderSurfaceBase* color = state.setup.color[0];
    state.scissor = RectInt {0, 0, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0};
    ApplyScissor();
}

// An unchanged value returns early and so leaves the dirty flags as they are. A change affects the
// matrices as well as the raster and depth-stencil state.
void GfxDeviceMetal::SetInvertProjectionMatrix(bool enable)
{
    if (enable == invertProjection)
        return;
    GfxThreadableDevice::SetInvertProjectionMatrix(enable);
    m_MatrixDirty |= 4;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

// Like the setters after it, this only records the value and marks the raster state dirty, and
// only on a real change, so repeated calls cause no extra state work.
void GfxDeviceMetal::SetInvertCulling(bool enable)
{
    if (enable != invertCulling)
    {
        invertCulling = enable;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetForceCullMode(int cullMode)
{
    if (cullMode != forcedCullMode)
    {
        forcedCullMode = cullMode;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetWireframe(bool enable)
{
    if (enable != m_Wireframe)
    {
        m_Wireframe = enable;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetNegativeScaleFrontFace(bool negative)
{
    if (negative != m_NegativeScale)
    {
        m_NegativeScale = negative;
        m_RasterDirty = true;
    }
}

// Marks the raster state dirty on each call, with no test for equal values.
void GfxDeviceMetal::SetGlobalDepthBias(float bias, float slopeBias)
{
    depthBias = bias;
    slopeDepthBias = slopeBias;
    m_RasterDirty = true;
}

// Changes only the surface's own load action. BeginRenderPass reads the actions stored in the
// setup, so this counts once a setup is filled from the surface and does not touch a pass already
// set up.
void GfxDeviceMetal::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        surface->loadAction = kSurfaceLoadDontCare;
}

// The index is checked against the array size, not against the number of targets in use. After a
// pass has ended, index 0 gives the default color surface.
RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderColorSurface(int index)
{
    if (index < 0 || index >= RenderTargetSetup::kMaxColorSurfaces)
        return nullptr;
    return GetMetalState().setup.color[index];
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderDepthSurface()
{
    return GetMetalState().setup.depthSurface;
}

int GfxDeviceMetal::GetActiveRenderTargetCount() const
{
    return GetMetalState().setup.colorCount;
}

void* GfxDeviceMetal::GetNativeDevicePointer() const
{
    return GetMetalState().device;
}

void GfxDeviceMetal::BeginFrame()
{
    MetalGlobalState& state = GetMetalState();
    const int32_t frame = state.frameNumber.load();
    // The default surfaces are refreshed once per frame number, which MetalFrameStart advances; a
    // second BeginFrame in the same frame skips this. The member starts at -1 and the counter at
    // 0, so the first call does refresh.
    if (frame != m_LastRefreshFrame)
    {
        const MetalHostHooks& hooks = GetMetalHostHooks();
        if (hooks.startFrameRendering != nullptr)
            hooks.startFrameRendering();
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        if (hooks.getMainDisplaySurfaces != nullptr)
            hooks.getMainDisplaySurfaces(color, depth);
        CopyRenderSurfaceDesc(&state.defaultColor, color);
        CopyRenderSurfaceDesc(&state.defaultDepth, depth);
        m_LastRefreshFrame = frame;
    }
    insideFrame = true;
    EnsureCommandBuffer();
}

// Closes the open pass before the host is told to present. The command buffer is not committed
// here; the host gets it from MetalFrameEnd.
void GfxDeviceMetal::PresentFrame()
{
    EndRenderPass();
    const MetalHostHooks& hooks = GetMetalHostHooks();
    if (hooks.present != nullptr)
        hooks.present(MakeFrameReport(frameStats));
    InvalidateState();
}

void MetalFrameStart(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    MetalGlobalState& state = GetMetalState();
    // Advanced first, so that the ring and the completion handler of this frame both use the new
    // number. This happens even when no device exists yet.
    state.frameNumber.fetch_add(1, std::memory_order_acq_rel);
    EnsureCommandBuffer();
    GfxDeviceMetal* device = s_DeviceMetal;
    if (device == nullptr)
        return;
    if (colorSurface != nullptr && depthSurface != nullptr)
        device->SetBackBufferColorDepthSurface(colorSurface, depthSurface);
    // The value 1 is copied into the setup below and then set back to 0 on the surfaces, so it
    // applies only to the frame's first pass on them.
    state.defaultColor.loadAction = 1;
    state.defaultDepth.loadAction = 1;
    RenderTargetSetup setup;
    setup.color[0] = &state.defaultColor;
    setup.depthSurface = &state.defaultDepth;
    setup.colorCount = 1;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    for (RenderSurfaceBase* surface : {setup.color[0], setup.depthSurface})
    {
        const bool color = surface == setup.color[0];
        (color ? setup.colorLoadAction[0] : setup.depthLoadAction) = surface->loadAction;
        (color ? setup.colorStoreAction[0] : setup.depthStoreAction) = surface->storeAction;
        // The actions are used up once they are in the setup, so a later setup filled from these
        // surfaces does not inherit them.
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    // Applied without the change test: the frame's first clear folds into its load actions.
    device->ApplyRenderTargets(setup);
    // Given both the new frame and the last one the GPU finished, the ring can tell which of its
    // buffers may still be in use.
    device->GetConstantRing().Advance(*state.device, state.frameNumber.load(), state.completedFrame.load());
}

// Gives the frame's command buffer to the caller and leaves the slot null, so the next
// EnsureCommandBuffer starts a new one. Returns null if nothing was begun. Metal needs the encoder
// closed before a commit, which PresentFrame takes care of.
mtl::CommandBufferRef MetalFrameEnd()
{
    MetalGlobalState& state = GetMetalState();
    mtl::CommandBufferRef buffer = std::move(state.commandBuffer);
    state.commandBuffer.reset();
    if (buffer != nullptr)
    {
        const int32_t frame = state.frameNumber.load();
        // The frame number is captured by value because the counter may have moved on when the GPU
        // finishes: frame 7 can complete while 8 is being recorded, and must still store 7. The
        // handler can run on another thread, hence the atomic. Metal accepts handlers only before
        // the commit.
        buffer->addCompletedHandler([frame]() { GetMetalState().completedFrame.store(frame); });
    }
    return buffer;
}

// This refers to the slot itself, not to a copy, so a reference kept across MetalFrameEnd reads
// null until the next buffer is made.
const mtl::CommandBufferRef& MetalCurrentCommandBuffer()
{
    return GetMetalState().commandBuffer;
}

void ApplyRenderTargets(const RenderTargetSetup& setup)
{
    if (s_DeviceMetal != nullptr)
        s_DeviceMetal->ApplyRenderTargets(setup);
}
