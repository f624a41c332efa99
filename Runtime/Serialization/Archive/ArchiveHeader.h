#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

class FileAccessor;

// Header flag bits of an archive. Bits 0-5 hold the block-info CompressionType.
enum ArchiveFlags : uint32_t
{
    kArchiveBlockInfoCompressionMask = 0x3F,
    kArchiveHasDirectory = 0x40,
    kArchiveBlockInfoAtEnd = 0x80,
    kArchiveWebSignature = 0x100,
    kArchiveKnownFlags = 0x1FF,
};

inline constexpr uint32_t kArchiveFormatVersion = 6;
inline constexpr const char* kArchiveSignature = "RadirFS";
inline constexpr const char* kArchiveWebSignatureText = "RadirWeb";
inline constexpr const char* kArchiveRawSignature = "RadirRaw";
inline constexpr const char* kArchiveLegacySignature = "RadirArchive";

// The header of an archive of any layout, as read (or about to be written). Every number in
// the file is big-endian; positions are counted from the archive's first byte.
//
//   "RadirFS" layout: header | block info (unless at end) | data | block info (flag 0x80)
class ArchiveHeader
{
public:
    ArchiveHeader();

    // 0 ok, 1 a read failed or the data ended early, -1 invalid or unsupported.
    static int Read(FileAccessor& file, ArchiveHeader& header);
    static bool Write(FileAccessor& file, const ArchiveHeader& header);

    uint64_t GetHeaderSize() const;
    // Unknown (0) with the block info at the end and a total size of 0.
    uint64_t GetBlockInfoOffset() const;
    uint64_t GetDataOffset() const;
    // Leading bytes needed before header, block info and directory can be parsed; 0 = unknown.
    uint64_t GetRequiredPrefixSize() const;

    bool IsSignature(const char* text) const { return signature == text; }
    // The legacy single-stream layouts whose data offset is stored rather than derived.
    bool IsLegacyLayout() const;

    CoreString signature;
    uint32_t formatVersion;
    CoreString playerVersion;
    CoreString engineVersion;
    uint64_t totalSize;
    uint32_t compressedBlockInfoSize;
    uint32_t uncompressedBlockInfoSize;
    uint32_t flags;
};

// Reads the signature text and classifies the layout (a "RadirWeb" file whose first number is 6
// is a "RadirFS" archive with flag 0x100). 0 or -1; the file is left just after the signature.
int ReadArchiveSignature(FileAccessor& file, ArchiveHeader& header);
