/*
 * Checks pixel data against the size its format and levels need, turns it into a format GL takes,
 * and hands it over level by level. Whole uploads and rectangles share one path: validate, bind on
 * unit 0, pick the upload format, decompress or convert into a temporary buffer if that differs,
 * then upload. Data that is too short is refused before the first GL call, so a refused upload
 * leaves the binding and the texture as they were. Sparse textures add a process-wide table:
 * creation records the tile layout, and later tile uploads read it to place, commit and fill their
 * pages.
 */
#include "Runtime/Device/GLES/TextureUploadGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Sampler preset "none": how the device binds a texture it is not drawing with.
constexpr int kUploadSamplerPresetNone = 4;

// Has to run before the GL wrapper calls that are given only a target index, such as
// SetTextureSwizzle, CreateSparseTexture and CommitTexturePages: they act on whatever texture is
// bound, not on a name.
void BindForUpload(GLInterfaceGLES& gl, DeviceStateGLES* state, GLuint texture, int targetIndex)
{
    if (state != nullptr)
        BindDeviceTexture(gl, *state, texture, targetIndex, 0, kUploadSamplerPresetNone);
    else
        gl.BindTextureOnUnit(0, texture, targetIndex);
}

// The range test comes first because the format later indexes tables of kTextureFormatCountGLES
// entries, such as supportsTextureFormat. Format 0 is refused here as well.
bool IsUploadableFormat(int format)
{
    return format > 0 && format < kTextureFormatCountGLES && IsValidTextureFormat(format);
}

// Bytes of every level of one face, in 64 bits; 0 when a level has no size in the format.
uint64_t FaceChainBytes(int format, int width, int height, int depth, int mipCount)
{
    // Depth halves per level like width and height, each stopping at 1. A 4x4x4 RGBA32 texture
    // with 3 levels adds 64 * 4, 16 * 2 and 4 * 1, which is 292 bytes.
    uint64_t total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int32_t image = CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), format);
        // One level without a size voids the whole sum, so the caller can't mistake a partial
        // total for the real need.
        if (image <= 0)
            return 0;
        total += uint64_t(image) * uint64_t(std::max(1, depth >> level));
    }
    return total;
}

void LogShortTextureData(uint64_t given, uint64_t needed, int width, int height, int format, int mipCount)
{
    // The casts match the arguments to %llu, since uint64_t is a different type from unsigned long
    // long on some platforms.
    RADIR_LOG_ERROR(FormatString("Texture upload refused: %llu bytes of data, %llu needed for %dx%d format %d with "
                                 "%d mip levels",
        static_cast<unsigned long long>(given), static_cast<unsigned long long>(needed), width, height, format,
        mipCount)
                        .c_str());
}

// Software decompression of `sliceCount` images into RGBA32 at `destination` (DXT3 and DXT5,
// which decode byte-reversed, turned around). A format without a decoder uploads zeros rather
// than whatever the scratch buffer held.
void DecompressLevel(int format, int width, int height, int sliceCount, const uint8_t* source, size_t sliceBytes,
    uint8_t* destination)
{
    // Four bytes per texel, the layout of the RGBA32 that UploadTextureFormat answers for a format
    // the GPU lacks. The two have to change together.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    for (int slice = 0; slice < sliceCount; ++slice)
    {
        uint8_t* out = destination + size_t(slice) * bytes;
        if (!DecompressTextureImageToRGBA32(
                format, width, height, source + size_t(slice) * sliceBytes, sliceBytes, width, height, out))
            std::memset(out, 0, bytes);
    }
}
} // namespace

// UploadTextureGLES and UploadTextureSubImageGLES both ask here, so a later rectangle is converted
// to the same format as the texture it lands in.
int UploadTextureFormat(int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Tested ahead of the switch, so an unsupported compressed format becomes RGBA32, which is
    // what DecompressLevel writes.
    if (IsCompressedFormatUnsupported(format, caps.supportsTextureFormat))
        return kTexFormatRGBA32;
    switch (format)
    {
    case kTexFormatAlpha8:
        return caps.gl.bgraSupport != 2 && !caps.gl.isOpenGLES ? kTexFormatRGBA32 : format;
    case kTexFormatARGB4444: return kTexFormatRGBA4444;
    case kTexFormatARGB32: return kTexFormatRGBA32;
    case kTexFormatBGR24: return kTexFormatRGB24;
    // Tries the float formats from best to worst: as it is, then reordered to RGBAFloat, and only
    // then RGBA32, which gives up the float range and precision.
    case kTexFormatARGBFloat:
        if (caps.supportsTextureFormat[kTexFormatARGBFloat])
            return format;
        return caps.supportsTextureFormat[kTexFormatRGBAFloat] ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    case kTexFormatBGRA32: return caps.supportsTextureFormat[kTexFormatBGRA32] ? format : kTexFormatRGBA32;
    default: return format;
    }
}

// Slices lie tightly packed on both sides, so slice n starts at n times the image size of its own
// format. The destination must hold sliceCount images of the destination format.
void ConvertTexels(int sourceFormat, int destinationFormat, int width, int height, int sliceCount,
    const uint8_t* source, uint8_t* destination)
{
    const size_t sourceBytes = size_t(CalculateImageSize(width, height, sourceFormat));
    const size_t destinationBytes = size_t(CalculateImageSize(width, height, destinationFormat));
    for (int slice = 0; slice < sliceCount; ++slice)
    {
        // The view never writes through a source pointer; it only lacks a const form.
        ImageReference from(width, height, GetRowBytes(width, sourceFormat), sourceFormat,
            const_cast<uint8_t*>(source + size_t(slice) * sourceBytes));
        ImageReference to(width, height, GetRowBytes(width, destinationFormat), destinationFormat,
            destination + size_t(slice) * destinationBytes);
        to.BlitImage(from, kBlitModeCopy);
    }
}

size_t UploadTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, GLuint texture, int targetIndex, int format,
    const uint8_t* data, size_t dataSize, size_t faceStride, int width, int height, int depth, int mipCount,
    bool sRGB)
{
    // Only the cube target has several faces; 2D and 3D textures take one pass of the face loop,
    // and a 3D texture's slices are counted through depth instead.
    const int faceCount = targetIndex == 4 ? 6 : 1;
    if (!IsUploadableFormat(format) || width < 1 || height < 1 || depth < 1 || mipCount < 1 || data == nullptr)
    {
        RADIR_LOG_ERROR(FormatString("Texture upload refused: format %d, size %dx%dx%d, %d mip levels", format, width,
            height, depth, mipCount)
                            .c_str());
        return 0;
    }
    const uint64_t chainBytes = FaceChainBytes(format, width, height, depth, mipCount);
    // The last face needs only its own levels, not a full stride. With 6 faces, a stride of 100
    // and 80 bytes of levels, 5 * 100 + 80 = 580 bytes are enough.
    const uint64_t needed = uint64_t(faceCount - 1) * faceStride + chainBytes;
    if (chainBytes == 0 || dataSize < needed)
    {
        LogShortTextureData(dataSize, needed, width, height, format, mipCount);
        return 0;
    }

    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t sourceRow = gl.tables.FormatRowForTexture(format, sRGB);
    BindForUpload(gl, state, texture, targetIndex);
    // With bgraSupport 2 an alpha texture is stored in a red channel, so sampling needs a swizzle
    // that brings red back as alpha. It is set on the bound texture, hence after the bind.
    if (caps.gl.bgraSupport == 2
        && (format == kTexFormatAlpha8 || format == kTexFormatBGR24 || format == kTexFormatR16
            || format == kTexFormatBGRA32))
        gl.SetTextureSwizzle(targetIndex, gl.tables.FormatDesc(sourceRow).swizzle);

    // Decided from the source format and used again in the level loop, where it takes precedence
    // over plain conversion: a decompressed format also differs from its upload format.
    const bool decompress = IsCompressedFormatUnsupported(format, caps.supportsTextureFormat);
    if (decompress)
        PrintDecompressionWarning(format);
    const int uploadFormat = UploadTextureFormat(format);
    const uint32_t uploadRow = gl.tables.FormatRowForTexture(uploadFormat, sRGB);
    // Immutable storage has to exist before any level is filled. The level count the call returns
    // replaces the requested one, so the loop below follows the storage; face offsets don't depend
    // on it, because they come from faceStride.
    if ((gl.tables.FormatDesc(uploadRow).flags & kFormatFlagStorage) != 0)
        mipCount = gl.CreateTextureStorage(texture, targetIndex, uploadRow, mipCount, width, height, depth);

    // One scratch buffer, sized for level 0, serves every face and level.
    uint8_t* scratch = nullptr;
    // Stays null when the pixels can go to GL as they are. Level 0 is the largest level, so later
    // levels and other faces can overwrite the same memory.
    if (decompress || uploadFormat != format)
    {
        // Sizes below the format's minimum image dimension are raised to it, so a very small
        // texture still gets a full image's worth of memory.
        const int block = GetMinimumImageDimension(uploadFormat);
        const size_t levelBytes =
            size_t(CalculateImageSize(std::max(width, block), std::max(height, block), uploadFormat));
        scratch = static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemTempAlloc, levelBytes * size_t(depth), 16));
    }

    size_t total = 0;
    for (int face = 0; face < faceCount; ++face)
    {
        // Each face restarts from its own stride, so padding between faces is skipped; within a
        // face the levels follow one another without gaps.
        const uint8_t* source = data + size_t(face) * faceStride;
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = std::max(1, width >> level);
            const int h = std::max(1, height >> level);
            const int d = std::max(1, depth >> level);
            // Measured in the source format because it moves the source pointer; the scratch
            // pixels may have another size.
            const size_t sourceImage = size_t(CalculateImageSize(w, h, format));
            const uint8_t* pixels = source;
            if (decompress)
            {
                DecompressLevel(format, w, h, d, source, sourceImage, scratch);
                pixels = scratch;
            }
            else if (uploadFormat != format)
            {
                ConvertTexels(format, uploadFormat, w, h, d, source, scratch);
                pixels = scratch;
            }
            gl.UploadTextureLevel(texture, targetIndex, targetIndex == 4 ? face : -1, uploadRow, level, w, h, d,
                GLsizei(sourceImage * size_t(d)), pixels);
            // Advances past all slices of this level in the source, whatever format was uploaded.
            source += sourceImage * size_t(d);
            // Counted in the upload format: an 8x8 DXT1 level of 32 source bytes that was
            // decompressed to RGBA32 adds 256.
            total += size_t(CalculateImageSize(w, h, uploadFormat)) * size_t(d);
        }
    }
    RADIR_FREE(kMemTempAlloc, scratch);
    return total;
}

// Creates no storage, so the level must already exist in the format UploadTextureFormat gives for
// `format`.
bool UploadTextureSubImageGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, GLuint texture, int format,
    const uint8_t* data, size_t dataSize, int level, int x, int y, int width, int height, bool sRGB)
{
    // An unusable format gets size 0, so the one test below catches bad formats, empty rectangles,
    // null data and short data alike.
    const int32_t imageBytes = IsUploadableFormat(format) ? CalculateImageSize(width, height, format) : 0;
    if (imageBytes <= 0 || data == nullptr || dataSize < size_t(imageBytes))
    {
        LogShortTextureData(dataSize, uint64_t(std::max(imageBytes, 0)), width, height, format, 1);
        return false;
    }
    const int uploadFormat = UploadTextureFormat(format);
    BindForUpload(gl, state, texture, 2);
    // Pixels that need no change go straight from the caller's memory, without a temporary copy.
    if (uploadFormat == format)
    {
        gl.UploadTextureRegion(texture, 2, gl.tables.FormatRowForTexture(format, sRGB), level, x, y, 0, width, height,
            1, GLsizei(imageBytes), data);
        return true;
    }
    const int block = GetMinimumImageDimension(format);
    const size_t scratchBytes =
        size_t(CalculateImageSize(std::max(width, block), std::max(height, block), uploadFormat));
    uint8_t* scratch = static_cast<uint8_t*>(RADIR_MALLOC_ALIGNED(kMemTempAlloc, scratchBytes, 16));
    // A compressed region the GPU cannot take is decompressed, as whole uploads are: a blit of
    // compressed blocks converts nothing.
    if (IsCompressedFormatUnsupported(format, GetGraphicsCaps().supportsTextureFormat))
        DecompressLevel(format, width, height, 1, data, size_t(imageBytes), scratch);
    else
        ConvertTexels(format, uploadFormat, width, height, 1, data, scratch);
    // Row and byte count both describe the upload format here, since the scratch buffer no longer
    // holds the source layout.
    gl.UploadTextureRegion(texture, 2, gl.tables.FormatRowForTexture(uploadFormat, sRGB), level, x, y, 0, width,
        height, 1, GLsizei(CalculateImageSize(width, height, uploadFormat)), scratch);
    RADIR_FREE(kMemTempAlloc, scratch);
    return true;
}

// The pointer leads into the map and stays valid while other ids come and go, but not after this
// id is erased. Setting the same id again overwrites the entry in place.
const SparseTextureEntryGLES* SparseTextureTable::Find(int32_t textureID) const
{
    const auto found = m_Entries.find(textureID);
    return found != m_Entries.end() ? &found->second : nullptr;
}

// Built on the first call and shared by every device in the process, so texture ids must be unique
// across them.
SparseTextureTable& GetSparseTextureTable()
{
    static SparseTextureTable table;
    return table;
}

SparseTextureInfo CreateSparseTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, int32_t textureID,
    GLuint texture, int width, int height, uint32_t formatRow, int mipCount)
{
    SparseTextureTable& table = GetSparseTextureTable();
    // The old entry goes first, so a failed creation can't leave the id with the tile layout of an
    // earlier texture.
    table.Erase(textureID);
    BindForUpload(gl, state, texture, 2);
    SparseTextureEntryGLES entry;
    entry.textureID = textureID;
    entry.width = width;
    entry.height = height;
    entry.formatRow = formatRow;
    // Works on the texture bound just above and supplies the tile size and first tail level; the
    // entry is stored only once these are known.
    if (!gl.CreateSparseTexture(
            2, formatRow, mipCount, width, height, entry.tileWidth, entry.tileHeight, entry.firstMipTailLevel))
        return SparseTextureInfo {};
    table.Set(entry);
    return SparseTextureInfo {entry.tileWidth, entry.tileHeight};
}

void UploadSparseTileGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, int32_t textureID, GLuint texture,
    int tileX, int tileY, int level, const uint8_t* data, size_t dataSize)
{
    const SparseTextureEntryGLES* entry = GetSparseTextureTable().Find(textureID);
    if (entry == nullptr)
        return;
    // Tile coordinates count tiles of the given level, not texels: tile 2 with a tile width of 128
    // starts at x = 256.
    const int x = tileX * entry->tileWidth;
    const int y = tileY * entry->tileHeight;
    // A level smaller than a tile is written only as far as it reaches. For a 1024 wide texture
    // with 256 wide tiles, level 3 is 128 wide, so 128 columns are uploaded.
    const int width = std::min(entry->tileWidth, std::max(1, entry->width >> level));
    const int height = std::min(entry->tileHeight, std::max(1, entry->height >> level));
    const FormatDescGLES& desc = gl.tables.FormatDesc(entry->formatRow);
    // Compressed rows are left out because their `bytes` counts a block, not a texel. The test
    // precedes the commit, so refused data doesn't change which pages are resident.
    if (data != nullptr && (desc.flags & kFormatFlagCompressed) == 0
        && dataSize < size_t(width) * size_t(height) * desc.bytes)
    {
        LogShortTextureData(dataSize, uint64_t(width) * uint64_t(height) * desc.bytes, width, height,
            int(entry->formatRow), 1);
        return;
    }
    BindForUpload(gl, state, texture, 2);
    // Commitment goes by whole tiles, hence the full tile size rather than the trimmed one. It
    // must precede the upload, because texels written to an uncommitted page are lost.
    if (level < entry->firstMipTailLevel)
        gl.CommitTexturePages(2, level, x, y, 0, entry->tileWidth, entry->tileHeight, 1, data != nullptr);
    if (data != nullptr)
        gl.UploadTextureRegion(
            texture, 2, entry->formatRow, level, x, y, 0, width, height, 1, GLsizei(dataSize), data);
}

// Makes no GL call and does nothing for an unknown id. Afterwards tile uploads for the id return
// early.
void DeleteSparseTextureGLES(int32_t textureID)
{
    GetSparseTextureTable().Erase(textureID);
}
