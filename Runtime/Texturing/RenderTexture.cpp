/*
 * Turns a render texture's settings into device surfaces, keeps account of them and takes them
 * down again. Settings come from the setters or from loading, where OnAfterLoad repairs them.
 * Create checks them against the device's capabilities, makes the colour, optional resolved and
 * depth surfaces, then enters the texture in the id registry, the surface owner map and the frame
 * statistics. Release moves the active target away before DestroySurfaces removes the owner
 * entries, the byte count and the surfaces. Loaded textures are chained in a static list that
 * ReleaseAll walks without a lock.
 */
#include "Runtime/Texturing/RenderTexture.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/RenderTextureHooks.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(RenderTexture)
RADIR_IMPLEMENT_RUN_TRANSFER(RenderTexture)

RenderTexture* RenderTexture::s_FirstLoaded = nullptr;

namespace
{
constexpr uint32_t kColorSurfaceResolved = 512;
constexpr uint32_t kDepthSurfaceShadowCompare = 8;
constexpr uint32_t kDepthSurfaceSampleOnly = 32;
// The sample masks hold plain colour formats at 0 to 21, sRGB ones at 22 to 43 and depth formats
// from 44, so adding a colour format moves both offsets.
constexpr int kRTMsaaSRGBOffset = 22;
constexpr int kRTMsaaDepthOffset = 44;

// Indexed by colour format; a new format needs an entry here as well as a higher kFormatLast.
constexpr int kRTColorBytes[RenderTexture::kFormatLast + 1]
    = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
constexpr int kRTDepthBytes[3] = {0, 2, 4};

bool IsRTDepthFormat(int format)
{
    return format == RenderTexture::kFormatDepth || format == RenderTexture::kFormatShadowMap;
}

bool IsRTHalfFloatFormat(int format)
{
    return format == 2 || format == 13 || format == 15 || IsRTDepthFormat(format);
}

bool IsRTFloatFormat(int format)
{
    return format == 11 || format == 12 || format == 14;
}

bool IsRTPowerOfTwo(int side)
{
    return side > 0 && IsPowerOfTwo(size_t(side));
}

// True when the depth surface itself is the image to be sampled, so the colour surface needs no
// storage. Without the matching capability the same format is handled as ordinary colour.
bool IsNativeDepth(int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (format == RenderTexture::kFormatDepth && caps.supportsDepthRenderTexture)
        || (format == RenderTexture::kFormatShadowMap && caps.supportsNativeShadowMaps);
}

// Mask bits are numbered by the sample count itself, so 4 samples test 1 << 4 = 16. For sRGB
// colour format 0 with depth format 2 the masks at 22 and 46 are read; both need the bit because
// the two surfaces share one count. Formats must already be in range.
bool SampleCountAllowed(int colorFormat, int depthFormat, bool sRGB, int samples)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t colorMask = caps.msaaSampleMasks[colorFormat + (sRGB ? kRTMsaaSRGBOffset : 0)];
    const int32_t depthMask = caps.msaaSampleMasks[kRTMsaaDepthOffset + depthFormat];
    const int32_t bit = int32_t(1) << samples;
    return (colorMask & bit) != 0 && (depthMask & bit) != 0;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. The hook runs before
// the device destroys the surface, while the pointer still refers to it. With no device left the
// pointer is just dropped.
void ForgetSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    if (const RenderTextureHooks& hooks = GetRenderTextureHooks(); hooks.surfaceDestroyed != nullptr)
        hooks.surfaceDestroyed(surface);
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->DestroyRenderSurface(surface, 0);
    surface = nullptr;
}
} // namespace

// Adds colour bytes for the faces or slices, a third more for the mip chain, and one depth buffer.
// A mipmapped 256 x 256 2D texture in format 0 with depth format 2 gives 262144 + 87381 + 262144 =
// 611669. The sample count is left to the caller.
int EstimateRenderTextureMemorySize(
    int width, int height, int volumeDepth, int colorFormat, int depthFormat, int dimension, bool mipMap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int64_t bytesPerPixel = colorFormat >= 0 && colorFormat <= RenderTexture::kFormatLast ? kRTColorBytes[colorFormat] : 4;
    if (IsNativeDepth(colorFormat))
        bytesPerPixel = 0;
    int64_t size = bytesPerPixel * width * height;
    if (dimension == RenderTexture::kDimensionCube)
        size *= 6;
    else if (dimension == RenderTexture::kDimension3D)
        size *= volumeDepth;
    if (mipMap && caps.supportsMipmappedRenderTextures)
        size += size / 3;
    const int depthBytes = depthFormat >= 0 && depthFormat <= 2 ? kRTDepthBytes[depthFormat] : 0;
    size += int64_t(depthBytes) * width * height;
    return int(std::min<int64_t>(size, INT32_MAX));
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = 1;
    // Reserves a second id so that depth can be sampled apart from the colour; without a real
    // device it stays 0.
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        m_DepthTextureID = device->CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->FreeTextureID(m_DepthTextureID);
}

void RenderTexture::CleanupBeforeDestroy()
{
    Release();
    UnlinkLoaded();
    GetTextureIdRegistry().Erase(m_DepthTextureID);
    Texture::CleanupBeforeDestroy();
}

void RenderTexture::LinkLoaded()
{
    // Unlinking first lets a texture be loaded again without appearing twice or closing the chain
    // into a loop.
    UnlinkLoaded();
    m_NextLoaded = s_FirstLoaded;
    if (s_FirstLoaded != nullptr)
        s_FirstLoaded->m_PrevLoaded = this;
    s_FirstLoaded = this;
    m_Linked = true;
}

void RenderTexture::UnlinkLoaded()
{
    // A lone list member and an unlinked texture both have null neighbours. Without this flag,
    // unlinking the latter would reach the else branch and empty the whole list.
    if (!m_Linked)
        return;
    if (m_PrevLoaded != nullptr)
        m_PrevLoaded->m_NextLoaded = m_NextLoaded;
    else
        s_FirstLoaded = m_NextLoaded;
    if (m_NextLoaded != nullptr)
        m_NextLoaded->m_PrevLoaded = m_PrevLoaded;
    m_PrevLoaded = m_NextLoaded = nullptr;
    m_Linked = false;
}

void RenderTexture::OnAfterLoad(AwakeFromLoadMode)
{
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    // A stored format outside the tables would index past them at creation.
    if (m_ColorFormat < 0 || m_ColorFormat > kFormatLast)
    {
        RADIR_LOG_ERROR("Invalid RenderTextureFormat!");
        m_ColorFormat = kFormatARGB32;
    }
    if (m_DepthFormat < 0 || m_DepthFormat > 2)
    {
        RADIR_LOG_ERROR("Invalid DepthBufferFormat!");
        m_DepthFormat = 2;
    }
    if (IsRTDepthFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kDimensionCube)
        m_Height = m_Width;
    // Wrap mode 0 is replaced by 1 for sizes such as 300 x 256, since 300 is not a power of two;
    // depth formats get 1 whatever their size.
    if ((!IsRTPowerOfTwo(m_Width) || !IsRTPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsRTDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    LinkLoaded();
    UpdateTexelSizeAndMipCount(m_MipMap);
}

// A zero width or height keeps the former texel size, avoiding a division by zero, and leaves one
// mip. Recomputed sizes are positive, so a sign set by SetVerticalFlip is lost.
void RenderTexture::UpdateTexelSizeAndMipCount(bool mipMapped)
{
    m_MipCount = 1;
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / float(m_Width);
        m_TexelSizeY = 1.0f / float(m_Height);
        if (mipMapped)
            m_MipCount = CalculateMipCount(m_Width, m_Height, 1);
    }
}

int RenderTexture::GetRuntimeMemorySize() const
{
    // Widened to 64 bits because the estimate may already be near INT32_MAX before it is
    // multiplied by up to 8 samples.
    const int64_t size = int64_t(m_AntiAliasing)
        * EstimateRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_Dimension,
            m_MipMap);
    return int(std::min<int64_t>(size, INT32_MAX));
}

void RenderTexture::ReportCreatedSetter(const char* message) const
{
    RADIR_LOG_ERROR_OBJECT(message, GetInstanceID());
}

void RenderTexture::SetWidth(int width)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting width of already created render texture is not supported!");
    // Sizes below 1 are accepted here and rejected by Create.
    m_Width = width;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting height of already created render texture is not supported!");
    m_Height = height;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        RADIR_LOG_ERROR_OBJECT("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (IsCreated())
        return ReportCreatedSetter("Setting anti-aliasing of already created render texture is not supported!");
    m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (format < 0 || format > 2)
    {
        RADIR_LOG_ERROR("Invalid DepthBufferFormat!");
        return;
    }
    if (IsCreated())
        return ReportCreatedSetter("Setting depth format of already created render texture is not supported!");
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    // The default is replaced by the device's choice before the range check. Without a device,
    // kFormatDefault (7) is stored as it is and Create resolves it.
    if (format == kFormatDefault)
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            format = device->GetDefaultRenderTextureFormat();
    if (format < 0 || format > kFormatLast)
    {
        RADIR_LOG_ERROR("Invalid RenderTextureFormat!");
        return;
    }
    if (IsCreated())
        return ReportCreatedSetter("Setting color format of already created render texture is not supported!");
    m_ColorFormat = format;
    if (IsRTDepthFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting dimension of already created render texture is not supported!");
    m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting mipmap mode of already created render texture is not supported!");
    m_MipMap = IsMipMapAllowed(mipMap);
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting mipmap generation of already created render texture is not supported!");
    // A depth buffer rules out manual mip generation, so the request is turned back to automatic.
    // The test sees the mip and depth settings of this moment, so set those two first.
    if (m_MipMap && m_DepthFormat != 0 && !generate)
    {
        RADIR_LOG_WARNING("Mipmapped RenderTextures with manual mip generation can't have depth buffer");
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
        return ReportCreatedSetter("Setting sRGB mode of already created render texture is not supported!");
    GfxDevice* device = GetGfxDeviceNoCheck();
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    // sRGB sticks just when the active colour space is 1 and the format differs from the device's
    // HDR default, so the colour format has to be set before it.
    m_SRGB = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != hdrFormat;
}

// Permitted after creation, unlike the size and format setters, because it changes sampling and no
// storage; ApplySettings passes the new mode on.
void RenderTexture::SetSamplerCompareMode(int mode)
{
    if (m_ColorFormat != kFormatShadowMap || m_SamplerCompareMode == mode)
        return;
    m_SamplerCompareMode = mode;
    ApplySettings();
}

bool RenderTexture::IsMipMapAllowed(bool requested) const
{
    return requested && GetGraphicsCaps().supportsMipmappedRenderTextures;
}

// Runs checks first, surfaces next and bookkeeping last, so a failure leaves no surface and no
// registration behind. It can still leave changed settings, as the reduced size and the forced
// depth format are written to the members.
bool RenderTexture::Create()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (!caps.supportsRenderTextures || device == nullptr)
        return false;
    if (IsCreated())
        return true;
    const InstanceID id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: width & height must be larger than 0", id);
        return false;
    }
    const bool cube = m_Dimension == kDimensionCube;
    if (cube && (!IsRTPowerOfTwo(m_Width) || !IsRTPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        RADIR_LOG_ERROR_OBJECT(
            "RenderTexture.Create failed: cube maps must be power of two and width must match height", id);
        return false;
    }
    // Loaded or script-set values outside the tables never reach the device.
    if (m_ColorFormat < 0 || m_ColorFormat > kFormatLast)
    {
        RADIR_LOG_ERROR_OBJECT("Invalid RenderTextureFormat!", id);
        return false;
    }
    if (m_DepthFormat < 0 || m_DepthFormat > 2)
    {
        RADIR_LOG_ERROR_OBJECT("Invalid DepthBufferFormat!", id);
        return false;
    }
    // An oversized power-of-two texture is halved until the device takes it: with a limit of 8192,
    // 16384 x 4096 becomes 8192 x 2048. The smaller size replaces the requested one, so callers
    // should read the size back. Other oversized textures fail.
    if (!device->IsRenderTargetSizeSupported(m_Width, m_Height))
    {
        if (!IsRTPowerOfTwo(m_Width) || !IsRTPowerOfTwo(m_Height))
        {
            RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: requested size is too large.", id);
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: maxRenderTextureSize is too small", id);
            return false;
        }
        while (!device->IsRenderTargetSizeSupported(m_Width, m_Height) && (m_Width > 4 || m_Height > 4))
        {
            // The floor of 4 keeps the sides above zero and lets the loop end at 4 x 4 even if the
            // device accepts no size.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    if (!caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: format unsupported.", id);
        return false;
    }
    const bool powerOfTwo = IsRTPowerOfTwo(m_Width) && IsRTPowerOfTwo(m_Height);
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: non-power-of-two sizes not supported.", id);
        return false;
    }
    if (cube && (!caps.supportsRenderToCubemap || IsRTDepthFormat(m_ColorFormat)))
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: cubemap not supported.", id);
        return false;
    }
    if (m_Dimension == kDimension3D && (!caps.supports3DTextures || !caps.supports3DRenderTextures))
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed: volume texture not supported.", id);
        return false;
    }
    const bool nativeDepth = IsNativeDepth(m_ColorFormat);
    // Depth is the whole content of such a texture, so format 0 is raised to 1 rather than leaving
    // it without storage.
    if (nativeDepth && m_DepthFormat == 0)
    {
        WriteLogEntry("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                      "Changing to a 16 bit depth buffer.",
            0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, id);
        m_DepthFormat = 1;
    }
    // Decided for this creation alone: m_MipMap keeps the setting even when the size or sample
    // count turns mips off.
    bool mipMapped = IsMipMapAllowed(m_MipMap) && powerOfTwo;
    int creationFormat = m_ColorFormat;
    if (creationFormat == kFormatDefaultHDR)
        creationFormat = device->GetDefaultHDRRenderTextureFormat();
    else if (creationFormat == kFormatDefault)
        creationFormat = device->GetDefaultRenderTextureFormat();

    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (caps.supportsRenderTextureMSAA)
    {
        // Steps down to the first allowed count: 8, 4, 2, then 1. A loaded 6 tries 6, then 3, then
        // 1.
        while (samples >= 2 && !SampleCountAllowed(creationFormat, m_DepthFormat, m_SRGB, samples))
            samples = samples <= 3 ? 1 : samples / 2;
    }
    else
        samples = 1;
    if (m_Dimension != kDimension2D)
        samples = 1;
    if (samples > 1)
        mipMapped = false;

    // m_TextureID goes to the surface that holds the readable image: the colour surface by
    // default, the depth surface for single-sample native depth, the resolved surface when one is
    // made. An id of 0 marks a surface with none.
    int32_t colorID = m_TextureID;
    int32_t depthID = 0;
    bool needsResolved = false;
    m_DepthHasTexture = false;
    if (nativeDepth)
    {
        colorID = 0;
        depthID = samples == 1 ? m_TextureID : 0;
    }
    else
    {
        // The multisampled colour then gets no id, and a one-sample twin made below takes it;
        // ResolveAntiAliasing fills the twin.
        if (samples >= 2 && !caps.supportsMSAAResolve)
        {
            colorID = 0;
            needsResolved = true;
        }
        // Depth becomes readable beside the colour under its own id, for 2D single-sample textures
        // with a depth format.
        if (m_Dimension == kDimension2D && samples == 1 && m_DepthFormat != 0 && caps.supportsDepthStencilTexture)
        {
            depthID = m_DepthTextureID;
            m_DepthHasTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (mipMapped)
        colorFlags |= kSurfaceMipMapped;
    if (m_SRGB)
        colorFlags |= kSurfaceSRGB;
    if (m_GenerateMips)
        colorFlags |= kSurfaceGenerateMips;
    if (nativeDepth)
        colorFlags |= kSurfaceNoStorage;
    m_ColorSurface = device->CreateRenderColorSurface(
        colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, creationFormat, colorFlags);
    if (needsResolved)
        m_ResolvedColorSurface = device->CreateRenderColorSurface(m_TextureID, m_Width, m_Height, 1, m_VolumeDepth,
            m_Dimension, creationFormat, colorFlags | kColorSurfaceResolved);

    uint32_t depthFlags = 0;
    // A shadow map starts again from compare mode 0 at creation, dropping an earlier
    // SetSamplerCompareMode.
    if (m_ColorFormat == kFormatShadowMap)
    {
        depthFlags |= kDepthSurfaceShadowCompare;
        m_SamplerCompareMode = 0;
    }
    if (m_SampleOnlyDepth)
        depthFlags |= kDepthSurfaceSampleOnly;
    // With no depth format and no id the depth surface is an empty partner, so a created texture
    // still has both surfaces.
    if (depthID == 0 && m_DepthFormat == 0)
        depthFlags |= kSurfaceNoStorage;
    m_DepthSurface
        = device->CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);

    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr || (needsResolved && m_ResolvedColorSurface == nullptr))
    {
        RADIR_LOG_ERROR_OBJECT("RenderTexture.Create failed", id);
        ForgetSurface(m_ColorSurface);
        ForgetSurface(m_ResolvedColorSurface);
        ForgetSurface(m_DepthSurface);
        m_DepthHasTexture = false;
        return false;
    }

    // The amount is remembered so that DestroySurfaces subtracts exactly what was added, even if a
    // setting behind the estimate changes meanwhile.
    m_RegisteredMemorySize = GetRuntimeMemorySize();
    device->GetFrameStats().renderTextureBytes += m_RegisteredMemorySize;
    GetTextureIdRegistry().Insert(m_TextureID, this);
    if (m_DepthHasTexture)
        GetTextureIdRegistry().Insert(m_DepthTextureID, this);
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    if (RenderSurfaceOwnerMap* owners = GetRenderSurfaceOwnerMap())
    {
        owners->Set(m_ColorSurface, this);
        owners->Set(m_DepthSurface, this);
    }
    SetStoredColorSpaceNoDirty(m_SRGB ? 1 : 0);
    UpdateTexelSizeAndMipCount(mipMapped);
    // Comes after the steps above because it reads the depth-texture flag, the compare mode and
    // the mip state they settle.
    ApplySettings();
    return true;
}

RenderTexture* RenderTexture::FindByInstanceID(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), kClassID)
        ? static_cast<RenderTexture*>(object)
        : nullptr;
}

RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (texture == nullptr || !GetGraphicsCaps().supportsRenderTextures)
        return nullptr;
    texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

// The active target must not keep pointing at destroyed surfaces, so the back buffer replaces this
// texture first.
void RenderTexture::Release()
{
    if (GetActive(0) == this)
    {
        RADIR_LOG_ERROR_OBJECT("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetBackBufferActive();
    }
    DestroySurfaces();
}

void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    // Owner entries go while the pointers are still set: ForgetSurface nulls them and Erase
    // ignores null, so the other order would leave entries for dead surfaces.
    if (RenderSurfaceOwnerMap* owners = GetRenderSurfaceOwnerMap())
    {
        owners->Erase(m_ColorSurface);
        owners->Erase(m_DepthSurface);
    }
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->GetFrameStats().renderTextureBytes -= m_RegisteredMemorySize;
    m_RegisteredMemorySize = 0;
    ForgetSurface(m_ColorSurface);
    ForgetSurface(m_ResolvedColorSurface);
    ForgetSurface(m_DepthSurface);
}

void RenderTexture::ReleaseAll()
{
    // Switching to the back buffer first spares Release the error for an active texture. Release
    // leaves the texture linked, so m_NextLoaded stays good for the walk.
    SetBackBufferActive();
    for (RenderTexture* texture = s_FirstLoaded; texture != nullptr; texture = texture->m_NextLoaded)
        texture->Release();
}

void RenderTexture::DiscardContents(bool discardColor, bool discardDepth)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    if (discardColor)
    {
        if (m_ColorSurface != nullptr)
            device->DiscardContents(m_ColorSurface);
        if (m_ResolvedColorSurface != nullptr)
            device->DiscardContents(m_ResolvedColorSurface);
    }
    if (discardDepth && m_DepthSurface != nullptr)
        device->DiscardContents(m_DepthSurface);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool discardColor, bool discardDepth)
{
    if (texture != nullptr)
        return texture->DiscardContents(discardColor, discardDepth);
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    if (discardColor && device->GetBackBufferColorSurface() != nullptr)
        device->DiscardContents(device->GetBackBufferColorSurface());
    if (discardDepth && device->GetBackBufferDepthSurface() != nullptr)
        device->DiscardContents(device->GetBackBufferDepthSurface());
}

void RenderTexture::DiscardIfCreated(RenderTexture* texture, bool color, bool depth)
{
    // Null does nothing here, whereas the static DiscardContents would discard the back buffer.
    if (texture != nullptr && texture->IsCreated())
        texture->DiscardContents(color, depth);
}

void RenderTexture::ResolveAntiAliasing()
{
    if (m_ResolvedColorSurface != nullptr)
        if (GfxDevice* device = GetGfxDeviceNoCheck())
            device->ResolveColorSurface(m_ColorSurface, m_ResolvedColorSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    Create();
    RenderSurfaceBase* destination = m_AntiAliasing > 1 ? m_ResolvedColorSurface : m_ColorSurface;
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (destination == nullptr || device == nullptr)
        return;
    // A negative origin moves to the edge and the size shrinks with it: x = -10 with width 100
    // becomes x = 0 and width 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    device->GrabIntoRenderTexture(destination, m_DepthSurface, x, y, width, height);
    ++device->GetFrameStats().grabs;
}

// Keeps the flip in the sign of m_TexelSizeY: for height 256 it is 0.00390625 when flipped and
// -0.00390625 when not. The absolute value makes repeated calls give the same result.
void RenderTexture::SetVerticalFlip(bool flipped)
{
    if (GetGraphicsCaps().skipRenderTextureFlip)
        return;
    const float size = std::abs(m_TexelSizeY);
    m_TexelSizeY = flipped ? size : -size;
}

void RenderTexture::ApplySettings()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    const int renderer = device->GetRenderer();
    // On these renderers a format the device cannot filter gets m_FilterMode 0. The change is made
    // in m_TextureSettings itself, so it outlasts this call.
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x)
    {
        if ((IsRTHalfFloatFormat(m_ColorFormat) && !caps.gl.hasHalfFloatFiltering)
            || (IsRTFloatFormat(m_ColorFormat) && !caps.gl.hasFloatFiltering))
            m_TextureSettings.m_FilterMode = 0;
    }
    if (IsRTDepthFormat(m_ColorFormat) || m_DepthHasTexture)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    m_TextureSettings.Apply(m_TextureID, m_Dimension, HasMipMap(), colorSpace, m_SamplerCompareMode);
    // The depth image has its own id, so the settings have to be applied to it separately.
    if (m_DepthHasTexture)
        m_TextureSettings.Apply(m_DepthTextureID, m_Dimension, HasMipMap(), colorSpace, m_SamplerCompareMode);
}
