/*
 * Stores generated texture outputs on disk, one LZ4-compressed file per output, and reads them
 * back. Writing compresses the whole mip chain into a temporary block, asks the current cache for
 * room, then writes the header and the block. Reading parses the header against the real file
 * length before it allocates, then decompresses into a new pixel buffer that passes to the caller.
 * The file reader and the in-memory decoder share the same parser and block decoder, so they
 * accept the same data. No state is kept between calls.
 */
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Serialization/Archive/Lz4Compressor.h"
#include "Runtime/Serialization/Archive/Lz4Decompressor.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileStream.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <cstdio>
#include <cstring>

namespace
{
// An LZ4 block cannot expand beyond about 255 bytes per input byte; a larger U is refused before
// anything of that size is allocated.
constexpr uint64_t kLz4MaxExpansion = 255;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of `bytes`
// matters: 01 0D 00 F0 reads as 0xF0000D01. Each byte is widened before its shift, which keeps a
// high top byte out of signed overflow.
uint32_t ReadLittle32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void WriteLittle32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The header's fields into `output` (no buffer) and the two sizes; false unless the file is
// exactly C + 20 bytes and U is exactly the mip chain the upload will read from the buffer.
bool ParseCacheHeader(const uint8_t* header, uint64_t fileSize, SubstanceOutputTexture& output, uint32_t& compressed,
    uint32_t& uncompressed)
{
    if (ReadLittle32(header) != SubstanceCacheMagic)
        return false;
    compressed = ReadLittle32(header + 12);
    uncompressed = ReadLittle32(header + 16);
    // The sum is made in 64 bits, so a compressed size near the 32-bit limit cannot wrap round to
    // a small length that happens to match the file.
    if (compressed == 0 || uncompressed == 0 || fileSize != uint64_t(compressed) + kSubstanceCacheHeaderSize)
        return false;
    // Clears the buffer pointer too. A failure further down can leave the header's fields in
    // `output`, but never a pointer to pixels.
    output = {};
    output.width = static_cast<uint16_t>(header[4] | header[5] << 8);
    output.height = static_cast<uint16_t>(header[6] | header[7] << 8);
    output.pixelFormat = header[8];
    output.channelsOrder = header[9];
    output.mipmapCount = header[10];
    const int32_t chain = GetSubstanceOutputChainSize(output);
    // For example, a 4x4 RGBA32 header with one level needs an uncompressed size of 64, and a
    // compressed size of 1 would still pass the ratio check because 64 is below 255. A chain size
    // of zero or less is refused before the cast to unsigned.
    return chain > 0 && uint32_t(chain) == uncompressed && uncompressed <= uint64_t(compressed) * kLz4MaxExpansion;
}

// Decodes exactly `uncompressed` bytes into a new output buffer; false (nothing kept) otherwise.
bool DecodeCacheBlock(const void* block, uint32_t compressed, uint32_t uncompressed, SubstanceOutputTexture& output)
{
    // Uses the memory label that FreeSubstanceOutput frees with, so the buffer can later be
    // released like one the kit rendered. Running out of memory becomes an ordinary failed read.
    void* pixels = MallocLabeled(uncompressed, 16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
    if (pixels == nullptr)
        return false;
    size_t sourceLength = compressed;
    size_t produced = uncompressed;
    // `produced` goes in as the room available and is compared afterwards with the size expected.
    // A block that decodes short would leave the end of the buffer unwritten, so it is rejected.
    if (!Lz4Decompressor().Decompress(block, sourceLength, pixels, produced) || produced != uncompressed)
    {
        FreeSubstanceOutput(pixels);
        return false;
    }
    output.buffer = pixels;
    return true;
}

// Counterpart of ParseCacheHeader: the offsets in the two must change together. Width 512 (0x0200)
// is stored as 00 02. Byte 11 is written as 0 and is not examined on reading.
void WriteCacheHeader(uint8_t* header, const SubstanceOutputTexture& output, uint32_t compressed, uint32_t uncompressed)
{
    WriteLittle32(header, SubstanceCacheMagic);
    header[4] = static_cast<uint8_t>(output.width);
    header[5] = static_cast<uint8_t>(output.width >> 8);
    header[6] = static_cast<uint8_t>(output.height);
    header[7] = static_cast<uint8_t>(output.height >> 8);
    header[8] = output.pixelFormat;
    header[9] = output.channelsOrder;
    header[10] = output.mipmapCount;
    header[11] = 0;
    WriteLittle32(header + 12, compressed);
    WriteLittle32(header + 16, uncompressed);
}
} // namespace

CoreString GetSubstanceCacheFolderName(const Hash128& hash)
{
    return Hash128ToString(hash);
}

CoreString GetCachedOutputFileName(const TextureOutputDesc& desc)
{
    // The longest name is ten digits plus ".cache" and the terminator, 17 bytes, so 32 cannot
    // truncate it.
    char name[32];
    std::snprintf(name, sizeof(name), "%u.cache", desc.GetPackageUID());
    return CoreString(name);
}

bool DecodeSubstanceCacheFile(const void* data, size_t size, SubstanceOutputTexture& output)
{
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
    // The length is tested first because the parser reads all 20 header bytes without knowing how
    // many there are.
    if (size < kSubstanceCacheHeaderSize
        || !ParseCacheHeader(static_cast<const uint8_t*>(data), size, output, compressed, uncompressed))
        return false;
    return DecodeCacheBlock(
        static_cast<const uint8_t*>(data) + kSubstanceCacheHeaderSize, compressed, uncompressed, output);
}

bool ReadCachedOutput(
    CoreString& path, SubstanceOutputMap& destination, const CoreString& folder, const TextureOutputDesc& desc)
{
    path = folder + "/";
    path += GetCachedOutputFileName(desc);
    FileStream file;
    if (!file.Open(path.c_str(), kFileOpenRead))
        return false;
    uint8_t header[kSubstanceCacheHeaderSize];
    SubstanceOutputTexture output;
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
    // The header is read on its own, so the block is allocated only once its stated size agrees
    // with the actual file length.
    bool ok = file.ReadAt(0, header, sizeof(header)) == sizeof(header)
        && ParseCacheHeader(header, file.Size(), output, compressed, uncompressed);
    if (ok)
    {
        void* block
            = MallocLabeled(compressed, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
        ok = block != nullptr && file.ReadAt(kSubstanceCacheHeaderSize, block, compressed) == compressed
            && DecodeCacheBlock(block, compressed, uncompressed, output);
        if (block != nullptr)
            RADIR_FREE(kMemTempAlloc, block);
    }
    // Stored last, after each check has passed; the map entry now holds the only pointer to the
    // pixels. The key is the texture's instance id, while the file name comes from the package
    // UID.
    if (ok)
        destination[desc.textureInstanceID] = output;
    file.Close();
    return ok;
}

bool WriteCachedOutput(
    CoreString& path, const CoreString& folder, const TextureOutputDesc& desc, const SubstanceOutputTexture& output)
{
    path = folder + "/";
    path += GetCachedOutputFileName(desc);
    // An existing file is kept, and reported as success, only in these two upload states. In any
    // other state the output is written again even though a file is there.
    if (FileExists(path.c_str()) && (desc.uploadState == kBakedDataUploaded || desc.uploadState == kGeneratedUploaded))
        return true;
    // The size of the chain the kit rendered, which is what the buffer holds and what the upload
    // reads back; the description's engine format may describe a smaller or larger layout.
    const int32_t chain = GetSubstanceOutputChainSize(output);
    FileStream file;
    if (!file.Open(path.c_str(), kFileOpenWrite))
        return false;
    bool ok = false;
    const Lz4Compressor compressor;
    const size_t bound = compressor.GetCompressBound(chain > 0 ? size_t(chain) : 0);
    void* block = bound == 0
        ? nullptr
        : MallocLabeled(bound, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
    // Passed in as the capacity of `block`; after Compress it is the size that goes into the
    // header and the file.
    size_t compressed = bound;
    if (block == nullptr)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Could not allocate %d bytes for cache data compression", int(bound));
        RADIR_LOG_ERROR(message);
    }
    else if (output.buffer == nullptr || !compressor.Compress(output.buffer, size_t(chain), block, compressed, 0))
    {
        RADIR_LOG_ERROR("LZ4 compression failure during cache data compression");
    }
    else if (GetCachingManager().GetCurrentCache().ReserveSpace(int64_t(compressed) + kSubstanceCacheHeaderSize))
    {
        uint8_t header[kSubstanceCacheHeaderSize];
        WriteCacheHeader(header, output, uint32_t(compressed), uint32_t(chain));
        // A compressed size of 0 counts as a failure here because ParseCacheHeader would refuse
        // such a file. A refused reservation skips this branch and returns false without a log
        // entry.
        ok = compressed != 0 && file.Write(header, sizeof(header)) && file.Write(block, compressed);
        if (!ok)
            RADIR_LOG_ERROR("Error while writing compressed cache data");
    }
    if (block != nullptr)
        RADIR_FREE(kMemTempAlloc, block);
    file.Close();
    SetFileFlags(path.c_str(), kFileFlagExcludeFromBackup, kFileFlagExcludeFromBackup);
    return ok;
}
