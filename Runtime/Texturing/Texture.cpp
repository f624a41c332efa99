/*
 * Keeps what textures have in common: the device id from construction to cleanup, sampler settings
 * that are sent again when a value changes, and program-wide quality settings that walk over the
 * loaded textures. A change of quality limit or a device reload goes through
 * ReloadTexturesOnDevice, which calls the subclasses' unload and upload, and then runs the
 * installed callbacks for procedural textures and sprites. UploadTextureToDevice is the last step
 * for 2D data and decides which mip levels the device receives.
 */
#include "Runtime/Texturing/Texture.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

#include <algorithm>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Texture)
RADIR_IMPLEMENT_RUN_TRANSFER(Texture)

namespace
{
constexpr int kProceduralTextureClassID = 186;
constexpr int kForcedMinAniso = 9;
constexpr int kModeMaxAniso = 16;
int s_AnisotropicFilteringMode = 1;
int s_TextureQualityLimit = 0;
// Both callbacks stay null until another layer installs them, and a reload without them just skips
// that step.
Texture::ProceduralReloadFunction s_ProceduralReload = nullptr;
Texture::SpriteRefreshFunction s_SpriteRefresh = nullptr;

void ReloadProceduralsAndRefreshSprites(bool unload, bool load)
{
    if (s_ProceduralReload != nullptr)
        s_ProceduralReload(unload, load);
    if (s_SpriteRefresh != nullptr)
        s_SpriteRefresh();
}

// The matching objects are gathered before the first call, so the function must not destroy
// textures: the list would keep a dangling pointer. Searching by the Texture class is what makes
// the static_cast valid.
template<class Function> void ForEachTexture(Function function)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(Texture::kClassID, objects, false);
    for (Object* object : objects)
        function(*static_cast<Texture*>(object));
}

void ReloadTexturesOnDevice(bool unload, bool load, bool forceUnloadAll)
{
    ForEachTexture([&](Texture& texture) {
        // Procedural textures are rebuilt by their materials.
        if (texture.GetClassID() == kProceduralTextureClassID)
            return;
        // Unloading comes first so that an upload in the same pass starts from a texture the
        // device no longer has.
        if (unload)
            texture.UnloadFromGfxDevice(forceUnloadAll);
        if (load)
            texture.UploadToGfxDevice();
    });
}
} // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
    // Without a device (tools, a headless host) the texture stays off the GPU with id 0.
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        m_TextureID = device->CreateTextureID();
}

Texture::~Texture() = default;

void Texture::CleanupBeforeDestroy()
{
    // The registry entry goes before the id is given back, so no lookup can find this texture
    // under a freed id. Both calls need the id, which is why it is zeroed after them.
    GetTextureIdRegistry().Erase(m_TextureID);
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->FreeTextureID(m_TextureID);
    m_TextureID = 0;
    NamedObject::CleanupBeforeDestroy();
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

int Texture::GetActiveTextureColorSpace() const
{
    // A texture stored with colour space 1 gives 1 while the active space is 1, and 0 otherwise.
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void* Texture::GetNativeTexturePtr() const
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    return device != nullptr ? device->GetNativeTexturePointer(m_TextureID) : nullptr;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(
        m_TextureID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace(), GetSamplerCompareMode());
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int space)
{
    if (m_ColorSpace == space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

// Mode 0 limits anisotropy to 1..1, mode 2 to 9..16, and other modes to 1..16. The starting mode
// is already 1, so setting 1 at startup does nothing unless force is set.
void Texture::SetAnisotropicFilteringMode(int mode, bool force)
{
    if (mode == s_AnisotropicFilteringMode && !force)
        return;
    s_AnisotropicFilteringMode = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinAniso, kModeMaxAniso);
    else
        SetGlobalAnisoLimits(1, kModeMaxAniso);
    // Runs after the limits are set, so the settings are applied again under the new range.
    ForEachTexture([](Texture& texture) { texture.ApplySettings(); });
}

void Texture::SetTextureQualityLimit(int limit, bool reloadTextures)
{
    if (limit == s_TextureQualityLimit)
        return;
    // The limit is stored even when no reload is asked for; textures already on the device then
    // keep their levels until their next upload.
    s_TextureQualityLimit = limit;
    if (!reloadTextures)
        return;
    ReloadTexturesOnDevice(true, true, false);
    ReloadProceduralsAndRefreshSprites(true, true);
}

void Texture::SetProceduralReload(ProceduralReloadFunction reload)
{
    s_ProceduralReload = reload;
}

void Texture::SetSpriteRefresh(SpriteRefreshFunction refresh)
{
    s_SpriteRefresh = refresh;
}

int Texture::GetTextureQualityLimit()
{
    return s_TextureQualityLimit;
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    ReloadTexturesOnDevice(unload, load, forceUnloadAll);
    ReloadProceduralsAndRefreshSprites(unload, load);
}

bool UploadTextureToDevice(int32_t textureID, const uint8_t* data, size_t dataSize, int width, int height,
    int mipCount, int format, uint32_t uploadFlags, int usageMode, int colorSpace, int qualityLimit,
    GfxDevice& device)
{
    (void)usageMode; // the device takes no usage mode; kept for the callers' one signature
    // Capping at mipCount - 1 keeps the last level, and the outer max turns a negative limit into
    // 0. For 64 x 32 with 7 levels and limit 3, the loop below lowers the skip to 2 because 32 >>
    // 3 is 4, so the upload starts at 16 x 8.
    int skip = std::max(0, std::min(qualityLimit, mipCount - 1));
    while (skip > 0 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;

    const uint8_t* start = data;
    const uint8_t* end = data + dataSize;
    int skipped = 0;
    auto skipLevel = [&]() {
        // The step uses the current level's size, so it must come before the halving.
        start += CalculateImageSize(width, height, format);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++skipped;
    };
    while (skipped < skip)
        skipLevel();
    const int maxSize = GetGraphicsCaps().maxTextureSize;
    // This skipping may go below 8 pixels, as the device could not take the level otherwise. At a
    // maximum of 4096, an 8192 x 1024 texture starts at its 4096 x 512 level.
    while (skipped < mipCount - 1 && (width > maxSize || height > maxSize))
        skipLevel();

    // Reached when even the last level is too large, for instance a single 8192-wide level at a
    // maximum of 4096. The replacement texel is static so that its memory outlives this call.
    if (width > maxSize || height > maxSize)
    {
        // Alpha 255, red 128, green 128, blue 255: a texel that shows the texture is missing.
        static const uint8_t kTooLargeTexel[4] = {255, 128, 128, 255};
        device.UploadTexture2D(
            textureID, 2, kTooLargeTexel, sizeof(kTooLargeTexel), 1, 1, kTexFormatARGB32, 1, uploadFlags, colorSpace);
        return true;
    }
    // If the data is shorter than the skipped levels, start would lie past end and the size_t
    // subtraction below would wrap to a huge size. Clamping makes the size 0.
    if (start > end)
        start = end;
    device.UploadTexture2D(textureID, 2, start, size_t(end - start), width, height, format, mipCount - skipped,
        uploadFlags, colorSpace);
    return true;
}
