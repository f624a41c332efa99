/*
 * Shows one output of a procedural material as a device texture, switching between a placeholder,
 * baked pixels and generated pixels. Loading uploads baked data if there is any and a placeholder
 * otherwise; a generated output later replaces either. Every upload ends in RegisterUploaded,
 * whose flag tells UnloadFromGfxDevice that there is a texture to delete. The recorded upload size
 * and format decide whether the next generated output can overwrite the device texture or needs a
 * new one. Baked pixels double as the read-back copy that GetPixels32 and ExtractImage use.
 */
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

#include <cstdio>
#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(ProceduralTexture)
RADIR_IMPLEMENT_RUN_TRANSFER(ProceduralTexture)

namespace
{
// Upload flags of the device's 2D upload: replace the contents, or create anew.
constexpr uint32_t kProceduralUploadReplace = 0;
constexpr uint32_t kProceduralUploadPlaceholder = 1;
constexpr uint32_t kProceduralUploadCreate = 2;
} // namespace

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
}

ProceduralTexture::~ProceduralTexture() = default;

void ProceduralTexture::CleanupBeforeDestroy()
{
    // The device texture is deleted before the base class cleans up, while m_TextureID still
    // belongs to this object.
    UnloadFromGfxDevice();
    Texture::CleanupBeforeDestroy();
}

void ProceduralTexture::OnAfterLoad(AwakeFromLoadMode mode)
{
    // Generated outputs are keyed by this id, so the description must carry the id of the texture
    // that will receive them.
    m_OutputDesc.textureInstanceID = GetInstanceID();
    // Loads the material with its texture; the material attaches itself when it sets up.
    if ((int(mode) & 0x2) == 0)
        (void)static_cast<ProceduralMaterial*>(m_SubstanceMaterial);
    const int32_t state = m_OutputDesc.uploadState;
    // Baked pixels replace a placeholder but never a generated output, whose upload state fails
    // the test below.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (state == kNotUploaded || state == kPlaceholderUploaded)
            UploadBakedData();
    }
    else if (state == kNotUploaded)
    {
        UploadPlaceholder();
    }
    UpdateTextureFormat();
}

// Also runs from OnAfterLoadThreaded, so it must touch nothing but this object's own members.
void ProceduralTexture::UpdateTextureFormat()
{
    static constexpr int32_t kEngineFormats[4] = {kTexFormatPVRTC_RGBA_4BPP, kTexFormatRGBA32, 32, kTexFormatRGBA32};
    const int32_t format = m_OutputDesc.format;
    // Formats 0 to 3 index the table and anything else takes entry 0, so -1 gives the same result
    // as 0. Usage mode 3 then overrides the table.
    m_OutputDesc.engineFormat = format >= 0 && format <= 3 ? kEngineFormats[format] : kEngineFormats[0];
    if (m_UsageMode == 3)
        m_OutputDesc.engineFormat = kTexFormatRGBA32;
    m_OutputDesc.usageMode = m_UsageMode;
}

ProceduralTexture* ProceduralTexture::CreateCopyFor(const ProceduralTexture& source, ProceduralMaterial* material)
{
    void* memory = MallocLabeled(sizeof(ProceduralTexture), alignof(ProceduralTexture), kMemBaseObject,
        kAllocateOptionReturnNullIfOutOfMemory, __FILE_NAME__, __LINE__);
    // The allocation returns null instead of failing hard, so callers have to handle a null copy.
    if (memory == nullptr)
        return nullptr;
    auto* copy = new (memory) ProceduralTexture(kMemBaseObject, kCreateObjectDefault);
    Object::AssignNewInstanceID(copy);
    copy->Reset();
    // The new object has no baked data yet, so this uploads the placeholder. It has to precede the
    // copying of the description, whose upload state would otherwise steer it.
    copy->OnAfterLoad(kAwakeNewObject);
    copy->m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
    copy->m_Material = material;
    // Copies everything, including fields that belong to one texture, so those are set again
    // below. Without its own instance id, the copy's generated output would be delivered to the
    // source.
    copy->m_OutputDesc = source.m_OutputDesc;
    copy->m_OutputDesc.hasData = source.m_UploadedWidth != 0;
    copy->m_OutputDesc.usageMode = source.m_UsageMode;
    copy->m_OutputDesc.textureInstanceID = copy->GetInstanceID();
    copy->m_OutputDesc.outputFlags
        = (copy->m_OutputDesc.outputFlags & ~0xC) | TextureOutputDesc::kFlagRepointProperties;
    // UpdateMaterialProperties looks for this id to find the properties that still show the
    // source.
    copy->m_SourceTextureID = source.m_TextureID;
    copy->SetName(source.GetName());
    copy->SetUsageMode(source.m_UsageMode);
    copy->SetStoredColorSpace(source.m_ColorSpace);
    return copy;
}

void ProceduralTexture::SetSubstanceMaterial(ProceduralMaterial* material)
{
    // The first material wins; later calls change nothing.
    if (m_Material == nullptr)
        m_Material = material;
}

void ProceduralTexture::SetOutputDesc(const TextureOutputDesc& desc)
{
    // Upload state and flags describe this object's device texture, not the incoming description.
    // Overwriting them could make the unload skip an existing texture or delete one that is not
    // there.
    const int32_t state = m_OutputDesc.uploadState;
    const int32_t flags = m_OutputDesc.outputFlags;
    m_OutputDesc = desc;
    m_OutputDesc.uploadState = state;
    m_OutputDesc.outputFlags = flags;
    // A placeholder does not set the uploaded width, so it does not count as data.
    m_OutputDesc.hasData = m_UploadedWidth != 0;
}

// With the record reset, the next generated output no longer matches and takes the create path.
// The device texture itself is left alone, as are its flag and upload state.
void ProceduralTexture::InvalidateUploadedState()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kNothingUploaded;
}

void ProceduralTexture::RegisterUploaded(int32_t uploadState)
{
    GetTextureIdRegistry().Insert(m_TextureID, this);
    m_OutputDesc.outputFlags |= TextureOutputDesc::kFlagHasDeviceTexture;
    m_OutputDesc.uploadState = uploadState;
}

void ProceduralTexture::UploadSubstanceTexture(SubstanceOutputTexture& output)
{
    // A count of 0 means it was not given. The computed count is also written back to the caller's
    // output.
    if (output.mipmapCount == 0)
        output.mipmapCount = static_cast<uint8_t>(CalculateMipCount(output.width, output.height, 1));
    const int32_t mips = output.mipmapCount;
    TextureFormat format;
    if (!GetSubstanceOutputTextureFormat(output.pixelFormat, format))
    {
        char message[128];
        std::snprintf(message, sizeof(message),
            "Substance output format %d is not supposed to be generated by the Substance engine", output.pixelFormat);
        RADIR_LOG_ERROR(message);
    }
    const int width = output.width;
    const int height = output.height;
    uint32_t flags = kProceduralUploadReplace;
    // An output with the recorded size, mip count and format overwrites the existing contents.
    // Going from 256x256 to 512x512, for example, deletes the old texture and creates another.
    if (width != m_UploadedWidth || height != m_UploadedHeight || mips != m_UploadedMipCount
        || format != m_UploadedFormat)
    {
        UnloadFromGfxDevice();
        flags = kProceduralUploadCreate;
    }
    // A zero size gives a texel size of 1 instead of a division by zero.
    m_TexelSizeX = width != 0 ? 1.0f / float(width) : 1.0f;
    m_TexelSizeY = height != 0 ? 1.0f / float(height) : 1.0f;
    GfxDevice& device = *GetGfxDevice();
    const int32_t chain = CalculateMipChainSize(width, height, format, mips);
    UploadTextureToDevice(m_TextureID, static_cast<const uint8_t*>(output.buffer), size_t(chain), width, height, mips,
        format, flags, m_UsageMode, GetActiveTextureColorSpace(), GetTextureQualityLimit(), device);
    RegisterUploaded(kGeneratedUploaded);
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mips;
    m_UploadedFormat = format;

    // Readable materials keep a copy on the CPU, but only for RGBA32 output. At 256x128 level 0
    // takes 256 * 128 * 4 = 131072 bytes.
    if (m_Material != nullptr && format == kTexFormatRGBA32 && m_Material->IsReadable() && output.buffer != nullptr)
    {
        // Only level 0 is kept, so only one level is recorded: a later baked upload of this copy
        // must not read a chain that is not there.
        const size_t level0 = size_t(width) * height * 4;
        const auto* pixels = static_cast<const uint8_t*>(output.buffer);
        m_BakedData.assign(pixels, pixels + level0);
        m_BakedParameters = {width, height, 1, format};
    }
    // Waits for the first generated upload, so the material keeps showing the source texture until
    // the copy has real pixels.
    if ((m_OutputDesc.outputFlags & TextureOutputDesc::kFlagRepointProperties) != 0)
        UpdateMaterialProperties();
    m_TextureSettings.Apply(m_TextureID, 2, mips != 1, GetActiveTextureColorSpace(), GetSamplerCompareMode());
}

void ProceduralTexture::UploadBakedData()
{
    UnloadFromGfxDevice();
    const TextureParameters& baked = m_BakedParameters;
    m_TexelSizeX = baked.width != 0 ? 1.0f / float(baked.width) : 1.0f;
    m_TexelSizeY = baked.height != 0 ? 1.0f / float(baked.height) : 1.0f;
    // A file whose parameters claim more levels than its data holds uploads the levels present.
    int32_t mips = baked.mipLevels;
    // For a 4x4 RGBA32 texture the levels take 64, 16 and 4 bytes. If three levels are claimed but
    // 80 bytes are present, 84 is too much and 80 fits, so two levels are uploaded.
    while (mips > 1
        && size_t(CalculateMipChainSize(baked.width, baked.height, baked.textureFormat, mips)) > m_BakedData.size())
        --mips;
    UploadTextureToDevice(m_TextureID, m_BakedData.data(), m_BakedData.size(), baked.width, baked.height, mips,
        baked.textureFormat, kProceduralUploadCreate, m_UsageMode, GetActiveTextureColorSpace(),
        GetTextureQualityLimit(), *GetGfxDevice());
    RegisterUploaded(kBakedDataUploaded);
    m_TextureSettings.Apply(m_TextureID, 2, mips != 1, GetActiveTextureColorSpace(), GetSamplerCompareMode());
    m_UploadedWidth = baked.width;
    m_UploadedHeight = baked.height;
    m_UploadedMipCount = mips;
    m_UploadedFormat = baked.textureFormat;
    // The pixels are dropped after the upload while m_BakedParameters stays. That combination
    // tells UploadToGfxDevice to read them from the file again, and GetPixels32 fails until pixels
    // are back.
    m_BakedData.clear();
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromGfxDevice();
    static constexpr uint8_t kPlaceholder[4] = {0xFF, 0x00, 0x00, 0xFF};
    GetGfxDevice()->UploadTexture2D(
        m_TextureID, 2, kPlaceholder, sizeof(kPlaceholder), 1, 1, kTexFormatARGB32, 1, kProceduralUploadPlaceholder, 0);
    // The uploaded size is not recorded. On a texture that has shown nothing else the width stays
    // 0, so the first generated output creates its own device texture.
    RegisterUploaded(kPlaceholderUploaded);
    m_TextureSettings.Apply(m_TextureID, 2, false, 0, GetSamplerCompareMode());
}

void ProceduralTexture::UnloadFromGfxDevice(bool /*forceUnloadAll*/)
{
    // Unloads the same way whatever the argument says.
    UnloadFromGfxDevice();
}

void ProceduralTexture::UnloadFromGfxDevice()
{
    // Makes repeated calls harmless: the flag is cleared below, so a second call returns here.
    if ((m_OutputDesc.outputFlags & TextureOutputDesc::kFlagHasDeviceTexture) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TextureID);
    // Also done when there is no device, so the state never claims a texture after an unload. The
    // recorded size and format are not touched; InvalidateUploadedState resets those.
    m_OutputDesc.outputFlags &= ~TextureOutputDesc::kFlagHasDeviceTexture;
    m_OutputDesc.uploadState = kNotUploaded;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // Without baked parameters there is nothing to restore here; such a texture gets its pixels
    // from a generation.
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
        UploadBakedData();
    else if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadObjectFromFile(this);
}

void ProceduralTexture::UpdateMaterialProperties()
{
    if (m_Material != nullptr)
    {
        if (!m_Material->ArePropertiesBuilt())
            m_Material->BuildProperties();
        // Both calls come before the sheet is fetched, so the pointer is not taken from a state
        // they may replace.
        m_Material->MakeSharedDataUnique();
        // Collected first: SetTexture rewrites the sheet being walked.
        std::vector<int32_t> names;
        if (const ShaderPropertySheet* sheet = m_Material->GetProperties())
        {
            // Texture properties occupy the half-open range from their own bound to the bound of
            // the next type.
            for (int i = sheet->GetRangeBound(kShaderPropTexture); i < sheet->GetRangeBound(kShaderPropTexture + 1);
                 ++i)
            {
                if (sheet->GetTexEnvData(sheet->GetValueOffset(i)).textureID == m_SourceTextureID)
                    names.push_back(sheet->GetPropertyName(i));
            }
        }
        for (int32_t name : names)
            m_Material->SetTexture(name, this);
    }
    // Cleared even without a material, so re-pointing is attempted only once per copy.
    m_OutputDesc.outputFlags &= ~TextureOutputDesc::kFlagRepointProperties;
}

const char* ProceduralTexture::GetMaterialName() const
{
    // Used in warnings, which name the texture itself when no material is attached.
    return m_Material != nullptr ? m_Material->GetName() : GetName();
}

// Writes baked width times height pixels, so the destination must have room for that many; its
// size is not passed in. A wrong format or an unreadable material logs a warning, while missing or
// unsuitable pixels just give false. A texture without a material skips the readable test.
bool ProceduralTexture::GetPixels32(ColorRGBA32* destination) const
{
    char message[256];
    if (m_OutputDesc.format != 1)
    {
        std::snprintf(message, sizeof(message),
            "Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", GetMaterialName());
        RADIR_LOG_WARNING(message);
        return false;
    }
    if (m_Material != nullptr && !m_Material->IsReadable())
    {
        std::snprintf(message, sizeof(message),
            "The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its "
            "texture outputs.",
            GetMaterialName());
        RADIR_LOG_WARNING(message);
        return false;
    }
    const TextureParameters& baked = m_BakedParameters;
    if (m_BakedData.empty() || (baked.textureFormat != kTexFormatRGBA32 && baked.textureFormat != kTexFormatARGB32))
        return false;
    // Level 0 must be present in full: 64x32 needs 64 * 32 * 4 = 8192 bytes. The cast comes first
    // so that the product is computed in size_t.
    if (baked.width <= 0 || baked.height <= 0 || m_BakedData.size() < size_t(baked.width) * baked.height * 4)
        return false;
    // The cast only satisfies the parameter type; the source is read, not written. The blit also
    // converts ARGB32 pixels to RGBA32.
    ImageReference source(
        baked.width, baked.height, baked.width * 4, baked.textureFormat, const_cast<uint8_t*>(m_BakedData.data()));
    ImageReference target(baked.width, baked.height, baked.width * 4, kTexFormatRGBA32, destination);
    target.BlitImage(source);
    return true;
}

bool ProceduralTexture::ExtractImage(ImageReference& destination, int blitMode) const
{
    // GetPixels32 writes tightly packed RGBA32 rows, so the destination is used directly only if
    // it has that layout. A 100 pixel wide image with 416 bytes per row instead of 400 goes
    // through the temporary, as does one that needs scaling or another format.
    const bool direct = destination.GetFormat() == kTexFormatRGBA32 && destination.GetWidth() == m_BakedParameters.width
        && destination.GetHeight() == m_BakedParameters.height
        && destination.GetRowBytes() == destination.GetWidth() * 4;
    Image temporary;
    ImageReference* pixels = &destination;
    if (!direct)
    {
        if (m_BakedParameters.width > 0 && m_BakedParameters.height > 0)
            temporary = Image(m_BakedParameters.width, m_BakedParameters.height, kTexFormatRGBA32);
        pixels = &temporary;
    }
    // An empty baked size leaves the temporary without pixels, so this returns false before any
    // error is logged.
    if (pixels->GetImageData() == nullptr)
        return false;
    if (!GetPixels32(reinterpret_cast<ColorRGBA32*>(pixels->GetImageData())))
    {
        RADIR_LOG_ERROR_OBJECT("Texture data not accessible.", GetInstanceID());
        return false;
    }
    if (!direct)
        destination.BlitImage(temporary, static_cast<BlitMode>(blitMode));
    return true;
}

ProceduralTexture* ProceduralTexture::FromInstanceID(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return nullptr;
    // The class is not registered, so only its own id names it.
    return object->GetClassID() == kClassID ? static_cast<ProceduralTexture*>(object)
                                            : Object::DynamicCast<ProceduralTexture>(object);
}
