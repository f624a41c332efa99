/*
 * Keeps resources as byte vectors and serves uploads, reads and lookups from them. The Texture
 * constructor sizes one vector per level and slice from BytesPerPixelOf, and replaceRegion and
 * getBytes both reach it through Level, which answers a bad index with an empty vector instead of
 * failing. An empty vector is therefore the common sign for no texels, and both callers test for
 * it before they compute offsets. Functions and descriptor classes are looked up by text alone.
 */
#include "Platform/MetalFake/MetalObjects.h"

#include <algorithm>
#include <cstring>

namespace mtl
{
Buffer::Buffer(size_t length, uint32_t options)
    : m_Bytes(length, 0)
    , m_Options(options)
{
}

// The 0 from the default case is what makes a texture keep no texels, so a new uncompressed format
// has to be listed here to hold any.
int BytesPerPixelOf(uint64_t pixelFormat)
{
    switch (pixelFormat)
    {
    case kPixelFormatA8Unorm:
    case kPixelFormatR8Unorm:
    case kPixelFormatR8Unorm_sRGB:
    case kPixelFormatStencil8:
        return 1;
    case kPixelFormatR16Unorm:
    case kPixelFormatR16Float:
    case kPixelFormatB5G6R5Unorm:
    case kPixelFormatA1BGR5Unorm:
    case kPixelFormatABGR4Unorm:
        return 2;
    case kPixelFormatR32Uint:
    case kPixelFormatR32Float:
    case kPixelFormatRG16Float:
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8Unorm_sRGB:
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8Unorm_sRGB:
    case kPixelFormatRGB10A2Unorm:
    case kPixelFormatRG11B10Float:
    case kPixelFormatDepth32Float:
        return 4;
    case kPixelFormatRG32Uint:
    case kPixelFormatRG32Float:
    case kPixelFormatRGBA16Float:
        return 8;
    case kPixelFormatRGBA32Uint:
    case kPixelFormatRGBA32Float:
        return 16;
    default:
        return 0;
    }
}

Texture::Texture(const TextureDescriptor& descriptor)
    : desc(descriptor)
{
    const int bytes = BytesPerPixelOf(desc.pixelFormat);
    if (bytes == 0)
        return;
    const int levels = std::max(desc.mipmapLevelCount, 1);
    for (int slice = 0; slice < SliceCount(); ++slice)
    {
        for (int level = 0; level < levels; ++level)
        {
            // Only 3D textures shrink in depth per level. An 8x4 RGBA8 2D texture at level 2 is
            // 2x1 texels, so it takes 2 * 1 * 1 * 4 = 8 bytes.
            const size_t depth = desc.textureType == kTextureType3D ? size_t(std::max(desc.depth >> level, 1)) : 1;
            m_Levels.emplace_back(size_t(LevelWidth(level)) * size_t(LevelHeight(level)) * depth * size_t(bytes), 0);
        }
    }
}

int Texture::SliceCount() const
{
    // A cube has six faces whatever arrayLength says.
    return desc.textureType == kTextureTypeCube ? 6 : std::max(desc.arrayLength, 1);
}

int Texture::LevelWidth(int level) const
{
    return std::max(desc.width >> level, 1);
}

int Texture::LevelHeight(int level) const
{
    return std::max(desc.height >> level, 1);
}

std::vector<uint8_t>& Texture::Level(int level, int slice)
{
    return const_cast<std::vector<uint8_t>&>(static_cast<const Texture*>(this)->Level(level, slice));
}

const std::vector<uint8_t>& Texture::Level(int level, int slice) const
{
    const int levels = std::max(desc.mipmapLevelCount, 1);
    // Matches the constructor's order, all levels of slice 0 first: with 3 levels, slice 2 level 1
    // is at 2 * 3 + 1 = 7.
    const size_t index = size_t(slice) * size_t(levels) + size_t(level);
    if (level < 0 || level >= levels || slice < 0 || slice >= SliceCount() || index >= m_Levels.size())
        return m_None;
    return m_Levels[index];
}

void Texture::replaceRegion(
    const Region& region, int level, int slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage)
{
    Replace record {region, level, slice, bytesPerRow, bytesPerImage, {}};
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    const int pixel = BytesPerPixelOf(desc.pixelFormat);
    if (from != nullptr)
    {
        size_t given = pixel != 0 ? bytesPerRow * size_t(region.height) : 64;
        record.firstBytes.assign(from, from + std::min<size_t>(given, 64));
    }
    // Recorded before the checks below, so an upload that stores no texels, as for a
    // block-compressed format, can still be inspected.
    replaces.push_back(std::move(record));
    std::vector<uint8_t>& texels = Level(level, slice);
    if (texels.empty() || from == nullptr || pixel == 0)
        return;
    const int w = LevelWidth(level);
    const int h = LevelHeight(level);
    const size_t row = size_t(w) * size_t(pixel);
    for (int z = 0; z < std::max(region.depth, 1); ++z)
    {
        for (int y = 0; y < region.height && region.y + y < h; ++y)
        {
            const size_t width = size_t(std::min(region.width, w - region.x)) * size_t(pixel);
            const size_t zOffset = size_t(region.z + z) * row * size_t(h);
            // In a 4x2 RGBA8 level a row is 16 bytes, so the texel at x 1, y 1 starts at 16 + 4 =
            // byte 20.
            const size_t at = zOffset + size_t(region.y + y) * row + size_t(region.x) * size_t(pixel);
            if (region.x < 0 || region.y < 0 || at + width > texels.size())
                return; // outside the texture: Metal would fault; the stand-in drops it
            // bytesPerImage matters only from the second depth layer on, which is why the short
            // overload can pass 0.
            std::memcpy(texels.data() + at, from + size_t(z) * bytesPerImage + size_t(y) * bytesPerRow, width);
        }
    }
}

void Texture::getBytes(void* bytes, size_t bytesPerRow, const Region& region, int level) const
{
    // Counted first, so a read that copies nothing counts too.
    ++reads;
    const std::vector<uint8_t>& texels = Level(level, 0);
    const int pixel = BytesPerPixelOf(desc.pixelFormat);
    if (texels.empty() || bytes == nullptr || region.x < 0 || region.y < 0)
        return;
    const int w = LevelWidth(level);
    const int h = LevelHeight(level);
    // A region that crosses the right or bottom edge copies nothing, whereas replaceRegion cuts it
    // to fit.
    if (region.x + region.width > w || region.y + region.height > h)
        return;
    const size_t row = size_t(w) * size_t(pixel);
    for (int y = 0; y < region.height; ++y)
    {
        std::memcpy(static_cast<uint8_t*>(bytes) + size_t(y) * bytesPerRow,
            texels.data() + size_t(region.y + y) * row + size_t(region.x) * size_t(pixel),
            size_t(region.width) * size_t(pixel));
    }
}

FunctionRef Library::newFunctionWithName(const char* name) const
{
    // A plain text search: any substring of the source counts as a function. The empty name is
    // ruled out first because find would match it at position 0.
    if (name == nullptr || *name == '\0' || source.find(name) == std::string::npos)
        return nullptr;
    return std::make_shared<Function>(name);
}

const Class* ClassNamed(const char* name)
{
    // Static storage keeps the returned pointers valid for the whole run and gives the same
    // pointer for the same name.
    static const Class kClasses[] = {
        {"MTLDepthStencilDescriptor"},
        {"MTLStencilDescriptor"},
        {"MTLRenderPipelineDescriptor"},
        {"MTLRenderPipelineColorAttachmentDescriptor"},
        {"MTLRenderPassDescriptor"},
        {"MTLRenderPassAttachmentDescriptor"},
        {"MTLRenderPassColorAttachmentDescriptor"},
        {"MTLRenderPassDepthAttachmentDescriptor"},
        {"MTLRenderPassStencilAttachmentDescriptor"},
        {"MTLSamplerDescriptor"},
        {"MTLVertexDescriptor"},
        {"MTLVertexAttributeDescriptor"},
        {"MTLVertexBufferLayoutDescriptor"},
        {"MTLTextureDescriptor"},
    };
    if (name == nullptr)
        return nullptr;
    for (const Class& entry : kClasses)
    {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}
} // namespace mtl
