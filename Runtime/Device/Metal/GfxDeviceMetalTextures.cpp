/*
 * Maps texture ids to entries that hold a Metal texture with its sampler settings, and fills,
 * binds and names those textures. An upload checks its input first, picks a format the device can
 * take, makes a texture or reuses one of the same shape, then writes it face by face and level by
 * level. Binding turns an entry's settings into a cached sampler. With no encoder open,
 * SetTextures only notes the id in the device's table, and BindTextureTable binds from there when
 * the rebind flag is set.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/MetalTextureEntryPool.h"
#include "Runtime/Device/Metal/MetalTextureFormats.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
TextureIdMap& Map()
{
    if (GetTextureIdMap() == nullptr)
        CreateTextureIdMap();
    return *GetTextureIdMap();
}

GfxDeviceMetal* MetalDevice()
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return static_cast<GfxDeviceMetal*>(device);
}

// Row bytes of an upload: a block row for block formats; PVRTC takes 0.
size_t UploadRowBytes(int width, int height, int format)
{
    if (IsPVRTCFormat(format))
        return 0;
    if (!IsCompressedTextureFormat(format))
        return size_t(GetRowBytes(width, format));
    // A 10x10 image in 4x4 blocks of 16 bytes has 3 rows of 3 blocks: 144 bytes over 3 rows give
    // 48. Rounding up counts a partly filled block as a whole one.
    const int side = IsASTCFormat(format) ? GetASTCBlockSize(format) : 4;
    const int rows = std::max(1, (height + side - 1) / side);
    return size_t(CalculateImageSize(width, height, format)) / size_t(rows);
}

// The levels of one face that are stored, and the source bytes they need.
uint64_t SourceFaceBytes(int format, int width, int height, int depth, int levels)
{
    // Each level halves the size down to at least 1, depth included. A 4x4 RGBA32 image with 3
    // levels needs 64 + 16 + 4 = 84 bytes. The result 0 stands for a format or size without a
    // valid image size, and UploadTexture relies on it to refuse the data.
    uint64_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int32_t image = CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format);
        if (image <= 0)
            return 0;
        total += uint64_t(image) * uint64_t(std::max(depth >> level, 1));
    }
    return total;
}

bool SameShape(const mtl::TextureDescriptor& a, const mtl::TextureDescriptor& b)
{
    return a.textureType == b.textureType && a.pixelFormat == b.pixelFormat && a.width == b.width
        && a.height == b.height && a.depth == b.depth && a.mipmapLevelCount == b.mipmapLevelCount;
}
} // namespace

// Gives null for an unknown id. An entry may also exist with a null texture, so callers that use
// the texture have to test both.
MetalTextureEntry* FindMetalTextureEntry(int32_t textureID)
{
    TextureIdMap* map = GetTextureIdMap();
    TextureIdMap::Bucket* bucket = map != nullptr ? map->Find(textureID) : nullptr;
    return bucket != nullptr ? static_cast<MetalTextureEntry*>(bucket->value) : nullptr;
}

void SetTextureForId(int32_t textureID, const mtl::TextureRef& texture)
{
    // A known id keeps its entry, and with it the sampler settings, so replacing a texture doesn't
    // reset its filter or wrap mode.
    if (MetalTextureEntry* entry = FindMetalTextureEntry(textureID))
    {
        entry->texture = texture;
        return;
    }
    MetalTextureEntry* entry = GetMetalTextureEntryPool().Allocate();
    entry->texture = texture;
    Map().Set(textureID, entry);
}

void RemoveTextureId(int32_t textureID)
{
    // The entry is found through the map, so it goes back to the pool before the id is erased.
    if (MetalTextureEntry* entry = FindMetalTextureEntry(textureID))
        GetMetalTextureEntryPool().Free(entry);
    if (TextureIdMap* map = GetTextureIdMap())
        map->Erase(textureID);
}

bool MetalBindTexture(int stage, int textureUnit, int samplerUnit, int32_t textureID)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(textureID);
    GfxDeviceMetal* device = MetalDevice();
    // False tells SetTextures not to record the id, so an id without an entry is tried again on
    // the next call.
    if (entry == nullptr || device == nullptr)
        return false;
    mtl::RenderCommandEncoder* encoder = GetMetalState().encoder.get();
    if (encoder == nullptr)
        return true; // bound from the texture table at the next draw
    const mtl::SamplerStateRef& sampler = device->GetSamplerState(entry->SamplerKey());
    // Stages other than vertex and fragment bind nothing but still count as done, so the table
    // keeps their ids.
    if (stage == kShaderStageFragment)
    {
        encoder->setFragmentTexture(entry->texture, textureUnit);
        encoder->setFragmentSamplerState(sampler, samplerUnit);
    }
    else if (stage == kShaderStageVertex)
    {
        encoder->setVertexTexture(entry->texture, textureUnit);
        encoder->setVertexSamplerState(sampler, samplerUnit);
    }
    return true;
}

const mtl::SamplerStateRef& GfxDeviceMetal::GetSamplerState(uint64_t key)
{
    auto found = m_Samplers.find(key);
    if (found != m_Samplers.end())
        return found->second;
    MetalTextureEntry settings;
    // The key is the bytes of the sampler settings from the field zero onward. Copying them into a
    // blank entry gives the settings back, so the sampler is built from exactly what the cache is
    // keyed by.
    std::memcpy(&settings.zero, &key, sizeof(key));
    mtl::SamplerDescriptor desc;
    // Filter 0 is nearest throughout, 1 is linear within a level but picks the nearest level, and
    // 2 is linear between levels too.
    desc.minFilter = settings.filter == 0 ? mtl::kSamplerFilterNearest : mtl::kSamplerFilterLinear;
    desc.magFilter = desc.minFilter;
    desc.mipFilter = settings.filter == 2 ? mtl::kSamplerMipFilterLinear : mtl::kSamplerMipFilterNearest;
    const int address = settings.wrap == 0 ? mtl::kAddressRepeat : mtl::kAddressClampToEdge;
    desc.sAddressMode = address;
    desc.tAddressMode = address;
    desc.rAddressMode = address;
    // 0 leaves the descriptor's default. Larger values stop at 16, the most Metal accepts.
    if (settings.anisotropy != 0)
        desc.maxAnisotropy = std::min<int>(settings.anisotropy, 16);
    desc.label = FormatString("Sampler_flt%i_wrap%i", int(settings.filter), int(settings.wrap));
    return m_Samplers.emplace(key, Device().newSamplerStateWithDescriptor(desc)).first->second;
}

void GfxDeviceMetal::SetTextures(int stage, int count, const GfxTextureBinding* textures)
{
    if (stage < 0 || stage >= 6 || textures == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = textures[i];
        if (binding.textureUnit < 0 || binding.textureUnit >= 32)
            continue;
        int32_t& slot = m_TextureTable[stage][binding.textureUnit];
        if (slot != binding.textureID
            && MetalBindTexture(stage, binding.textureUnit, binding.samplerUnit, binding.textureID))
            slot = binding.textureID;
    }
}

void GfxDeviceMetal::BindTextureTable()
{
    if (!m_RebindTextures)
        return;
    m_RebindTextures = false;
    for (int stage = 0; stage < 6; ++stage)
    {
        for (int unit = 0; unit < 32; ++unit)
        {
            // -1 marks an empty slot. The table doesn't hold sampler units, so the texture unit
            // serves for both here.
            if (m_TextureTable[stage][unit] != -1)
                MetalBindTexture(stage, unit, unit, m_TextureTable[stage][unit]);
        }
    }
}

void GfxDeviceMetal::SetTextureParams(int32_t textureID, int, const GfxSamplerSettings& settings)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(textureID);
    if (entry == nullptr)
        return;
    // The settings go only into the entry and reach the GPU the next time MetalBindTexture reads
    // them. Bit 0 of flags tells of mip maps and the other bits are kept: 6 becomes 7 when there
    // are mip maps.
    entry->filter = uint8_t(settings.filterMode);
    entry->wrap = uint8_t(settings.wrapMode);
    entry->anisotropy = uint8_t(settings.anisoLevel);
    entry->flags = uint8_t((entry->flags & ~1u) | (settings.hasMipMap ? 1u : 0u));
}

// Checks, converts and stores a whole texture. The checks come before anything is allocated, so a
// refused upload leaves the id's present texture alone.
void GfxDeviceMetal::UploadTexture(const MetalTextureUpload& upload)
{
    const int faceCount = upload.dimension == 4 ? 6 : 1;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool decompress = IsCompressedFormatUnsupported(upload.format, caps.supportsTextureFormat);
    MetalUploadFormat target {mtl::kPixelFormatRGBA8Unorm, kTexFormatRGBA32};
    int block = 1;
    if (!decompress)
    {
        target = MetalTextureUploadFormat(upload.format, upload.sRGB);
        block = MetalUploadBlockSize(target.uploadFormat, upload.dimension == 4);
    }
    // Levels smaller than one block aren't stored. For a block of 4, the levels 4, 2 and 1 count
    // 3, so 2 are dropped and a chain of 9 keeps 7; a block of 1 drops none. At least one level
    // remains in any case.
    const int smallLevels = CalculateMipCount(block, block, 1) - 1;
    const int levels = upload.mipCount > smallLevels ? upload.mipCount - smallLevels : 1;
    // Faces start faceStride apart, and the last one needs just its stored levels, not a full
    // stride.
    const uint64_t needed = uint64_t(faceCount - 1) * upload.faceStride
        + SourceFaceBytes(upload.format, upload.width, upload.height, upload.depth, levels);
    // A sum equal to the face offsets alone means that SourceFaceBytes found no valid size.
    if (upload.data == nullptr || needed == uint64_t(faceCount - 1) * upload.faceStride || upload.size < needed
        || target.pixelFormat == mtl::kPixelFormatInvalid)
    {
        RADIR_LOG_ERROR(FormatString("Texture upload refused: %llu bytes of data, %llu needed for %dx%d format %d with "
                                     "%d mip levels",
            static_cast<unsigned long long>(upload.size), static_cast<unsigned long long>(needed), upload.width,
            upload.height, upload.format, levels)
                            .c_str());
        return;
    }
    if (decompress)
        PrintDecompressionWarning(upload.format);

    mtl::TextureDescriptor desc;
    desc.textureType = upload.dimension == 4 ? mtl::kTextureTypeCube
        : upload.dimension == 3              ? mtl::kTextureType3D
                                             : mtl::kTextureType2D;
    desc.pixelFormat = target.pixelFormat;
    desc.width = upload.width;
    desc.height = upload.height;
    desc.depth = upload.depth;
    desc.arrayLength = 1;
    desc.mipmapLevelCount = levels;
    MetalTextureEntry* entry = FindMetalTextureEntry(upload.textureID);
    // Another size or format would write outside the texture the id has: it is made anew.
    if (entry == nullptr || entry->texture == nullptr || !SameShape(entry->texture->desc, desc))
    {
        mtl::TextureRef texture = Device().newTextureWithDescriptor(desc);
        // The texture the id still has, if any, is of the wrong shape, so the id is removed
        // instead of being left with it.
        if (texture == nullptr)
        {
            RemoveTextureId(upload.textureID);
            return;
        }
        SetTextureForId(upload.textureID, texture);
        entry = FindMetalTextureEntry(upload.textureID);
    }
    mtl::Texture& texture = *entry->texture;
    const bool convert = decompress || target.uploadFormat != upload.format;
    // Level 0 is the largest, so one buffer of its size, at least a block each way, serves every
    // level and slice.
    const size_t scratchBytes = convert
        ? size_t(CalculateImageSize(std::max(upload.width, block), std::max(upload.height, block), target.uploadFormat))
        : 0;
    for (int face = 0; face < faceCount; ++face)
    {
        // Counted from the stride, since the running pointer stops short of the levels that aren't
        // stored.
        const uint8_t* source = upload.data + size_t(face) * upload.faceStride;
        uint8_t* scratch
            = convert ? static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemTempAlloc, scratchBytes, 16)) : nullptr;
        for (int level = 0; level < levels; ++level)
        {
            const int w = std::max(upload.width >> level, 1);
            const int h = std::max(upload.height >> level, 1);
            const int d = std::max(upload.depth >> level, 1);
            const size_t sourceImage = size_t(CalculateImageSize(w, h, upload.format));
            const size_t rowBytes = UploadRowBytes(w, h, target.uploadFormat);
            const size_t imageBytes
                = IsPVRTCFormat(target.uploadFormat) ? 0 : size_t(CalculateImageSize(w, h, target.uploadFormat));
            for (int z = 0; z < d; ++z)
            {
                const uint8_t* pixels = source;
                if (decompress)
                {
                    // A slice that fails to decode becomes zeros, not the pixels of an earlier
                    // slice still in scratch.
                    if (!DecompressTextureImageToRGBA32(upload.format, w, h, source, sourceImage, w, h, scratch))
                        std::memset(scratch, 0, size_t(w) * size_t(h) * 4);
                    pixels = scratch;
                }
                else if (convert)
                {
                    // The view never writes through the source pointer; it only lacks a const form.
                    ImageReference from(
                        w, h, GetRowBytes(w, upload.format), upload.format, const_cast<uint8_t*>(source));
                    ImageReference to(w, h, GetRowBytes(w, target.uploadFormat), target.uploadFormat, scratch);
                    to.BlitImage(from, kBlitModeCopy);
                    pixels = scratch;
                }
                texture.replaceRegion(mtl::Region {0, 0, z, w, h, 1}, level, face, pixels, rowBytes, imageBytes);
                // Moves by the size in the source format, whatever format was written.
                source += sourceImage;
            }
        }
        RADIR_FREE(kMemTempAlloc, scratch);
    }
}

void GfxDeviceMetal::UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width,
    int height, int format, int mipCount, uint32_t, int colorSpace)
{
    if (width == 0 || height == 0)
        return;
    // Only colour space 1 selects an sRGB format.
    UploadTexture(
        MetalTextureUpload {textureID, dimension, format, data, size, 0, width, height, 1, mipCount, colorSpace == 1});
}

void GfxDeviceMetal::UploadTextureCube(int32_t textureID, const uint8_t* data, size_t size, size_t faceDataSize,
    int faceSize, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTexture(MetalTextureUpload {
        textureID, 4, format, data, size, faceDataSize, faceSize, faceSize, 1, mipCount, colorSpace == 1});
}

void GfxDeviceMetal::UploadTexture3D(int32_t textureID, const uint8_t* data, size_t size, int width, int height,
    int depth, int format, int mipCount, uint32_t)
{
    // Volume textures are uploaded as linear data, since no colour space reaches this call.
    UploadTexture(MetalTextureUpload {textureID, 3, format, data, size, 0, width, height, depth, mipCount, false});
}

void GfxDeviceMetal::UploadTextureSubData2D(int32_t textureID, const uint8_t* data, size_t size, int mipLevel, int x,
    int y, int width, int height, int format, int)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(textureID);
    if (entry == nullptr || entry->texture == nullptr)
        return;
    mtl::Texture& texture = *entry->texture;
    const int32_t imageBytes = IsValidTextureFormat(format) ? CalculateImageSize(width, height, format) : 0;
    // The level's range is tested before its size is asked for. On a texture 256 wide, level 1 is
    // 128 wide, so x 100 takes a width of 28 but not 29.
    const bool inside = x >= 0 && y >= 0 && mipLevel >= 0 && mipLevel < texture.desc.mipmapLevelCount
        && x + width <= texture.LevelWidth(mipLevel) && y + height <= texture.LevelHeight(mipLevel);
    if (imageBytes <= 0 || data == nullptr || size < size_t(imageBytes) || !inside)
    {
        RADIR_LOG_ERROR(FormatString("Texture sub-image upload refused: %llu bytes of data for %dx%d at (%d, %d) "
                                     "format %d level %d",
            static_cast<unsigned long long>(size), width, height, x, y, format, mipLevel)
                            .c_str());
        return;
    }
    // The pixels go in without conversion, so they must already have the texture's own layout.
    texture.replaceRegion(mtl::Region {x, y, 0, width, height, 1}, mipLevel, data, size_t(GetRowBytes(width, format)));
}

void GfxDeviceMetal::DeleteTexture(int32_t textureID)
{
    RemoveTextureId(textureID);
}

void GfxDeviceMetal::RegisterNativeTexture(int32_t textureID, void* nativeTexture)
{
    mtl::Texture* texture = static_cast<mtl::Texture*>(nativeTexture);
    // Turns the raw pointer into a shared reference, so the entry keeps the texture alive. This
    // works only for a texture already owned by a shared pointer; otherwise the entry holds null.
    SetTextureForId(textureID, texture != nullptr ? texture->weak_from_this().lock() : mtl::TextureRef());
}

void GfxDeviceMetal::UnregisterNativeTexture(int32_t textureID)
{
    RemoveTextureId(textureID);
}

void* GfxDeviceMetal::GetNativeTexturePointer(int32_t textureID)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(textureID);
    // The pointer carries no ownership and is good only while something else holds the texture.
    return entry != nullptr ? entry->texture.get() : nullptr;
}

void GfxDeviceMetal::SetTextureName(int32_t textureID, const char* name)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(textureID);
    if (entry != nullptr && entry->texture != nullptr)
        entry->texture->label = name != nullptr ? name : "";
}
