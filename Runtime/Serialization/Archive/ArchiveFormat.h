#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <string_view>

class ArchiveHeader;
class FileAccessor;

enum ArchiveBlockFlags : uint16_t
{
    kArchiveBlockCompressionMask = 0x3F,
    kArchiveBlockStreamed = 0x40,
};

enum ArchiveNodeFlags : uint32_t
{
    kArchiveNodeDirectory = 0x1,
    kArchiveNodeSerializedFile = 0x4,
};

// One block of the uncompressed stream as stored: 10 bytes in the file.
struct ArchiveBlock
{
    uint32_t uncompressedSize;
    uint32_t compressedSize;
    uint16_t flags;

    uint32_t CompressionType() const { return flags & kArchiveBlockCompressionMask; }
    bool IsStreamed() const { return (flags & kArchiveBlockStreamed) != 0; }
};
inline constexpr size_t kArchiveBlockRecordSize = 10;

// A named range of the uncompressed stream.
struct ArchiveNode
{
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
    CoreString path;
};
inline constexpr size_t kArchiveNodeRecordFixedSize = 21; // numbers and the NUL of the path

struct ArchiveBlockInfo
{
    uint8_t hash[16];
    dynamic_array<ArchiveBlock> blocks;
};
inline constexpr size_t kArchiveBlockInfoFixedSize = 20; // hash and block count

// The parts of an archive read from and written to an open file positioned at the part. Reading
// answers 0 ok, 1 a read failed or the data ended early, -1 invalid or unsupported; writing
// answers true only when every byte was written. Counts are checked against the bytes left in
// the file before anything is allocated for them.
int ReadArchiveBlockInfo(FileAccessor& file, ArchiveBlockInfo& blockInfo);
bool WriteArchiveBlockInfo(FileAccessor& file, const ArchiveBlockInfo& blockInfo);
int ReadArchiveDirectory(FileAccessor& file, const ArchiveHeader& header, dynamic_array<ArchiveNode>& nodes);
bool WriteArchiveDirectory(FileAccessor& file, const dynamic_array<ArchiveNode>& nodes);
int ReadLegacyArchiveHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo);
int ReadLegacyArchiveDirectory(FileAccessor& file, dynamic_array<ArchiveNode>& nodes);
int ReadLegacyArchiveStructure(
    FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo, dynamic_array<ArchiveNode>& nodes);

// Serialized files have no extension, or the extension "assets" or "sharedAssets".
bool IsSerializedFileName(std::string_view path);

// Big-endian numbers and NUL-terminated texts through an open file.
namespace archive_io
{
bool ReadU16(FileAccessor& file, uint16_t& value);
bool ReadU32(FileAccessor& file, uint32_t& value);
bool ReadU64(FileAccessor& file, uint64_t& value);
bool ReadText(FileAccessor& file, CoreString& text);
bool WriteU16(FileAccessor& file, uint16_t value);
bool WriteU32(FileAccessor& file, uint32_t value);
bool WriteU64(FileAccessor& file, uint64_t value);
bool WriteText(FileAccessor& file, std::string_view text);
bool WriteBytes(FileAccessor& file, const void* data, uint64_t length);
// Bytes between the position and the end of the file.
uint64_t Remaining(FileAccessor& file);
} // namespace archive_io
