#include "Runtime/Serialization/Archive/ArchiveFormat.h"

#include "Runtime/Serialization/Archive/ArchiveHeader.h"
#include "Runtime/Serialization/Archive/CompressionType.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <cstring>

namespace archive_io
{
namespace
{
template<class T> bool ReadBigEndian(FileAccessor& file, T& value)
{
    uint8_t bytes[sizeof(T)];
    uint64_t read = 0;
    if (!file.Read(sizeof(T), bytes, read) || read != sizeof(T))
        return false;
    T result = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        result = static_cast<T>((result << 8) | bytes[i]);
    value = result;
    return true;
}

template<class T> bool WriteBigEndian(FileAccessor& file, T value)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
    return WriteBytes(file, bytes, sizeof(T));
}
} // namespace

bool ReadU16(FileAccessor& file, uint16_t& value)
{
    return ReadBigEndian(file, value);
}
bool ReadU32(FileAccessor& file, uint32_t& value)
{
    return ReadBigEndian(file, value);
}
bool ReadU64(FileAccessor& file, uint64_t& value)
{
    return ReadBigEndian(file, value);
}
bool WriteU16(FileAccessor& file, uint16_t value)
{
    return WriteBigEndian(file, value);
}
bool WriteU32(FileAccessor& file, uint32_t value)
{
    return WriteBigEndian(file, value);
}
bool WriteU64(FileAccessor& file, uint64_t value)
{
    return WriteBigEndian(file, value);
}

bool ReadText(FileAccessor& file, CoreString& text)
{
    // Reads ahead in small pieces and steps back to just after the NUL, rather than one call
    // per byte.
    text.clear();
    char piece[64];
    for (;;)
    {
        uint64_t position = file.Position();
        uint64_t read = 0;
        if (!file.Read(sizeof(piece), piece, read) || read == 0)
            return false;
        const void* end = memchr(piece, '\0', read);
        if (end != nullptr)
        {
            size_t length = static_cast<size_t>(static_cast<const char*>(end) - piece);
            text.append(piece, length);
            return read == length + 1 || file.Seek(static_cast<int64_t>(position + length + 1), kFileSeekBegin);
        }
        text.append(piece, read);
    }
}

bool WriteText(FileAccessor& file, std::string_view text)
{
    return WriteBytes(file, text.data(), text.size()) && WriteBytes(file, "", 1);
}

bool WriteBytes(FileAccessor& file, const void* data, uint64_t length)
{
    uint64_t written = 0;
    return file.Write(length, data, written) && written == length;
}

uint64_t Remaining(FileAccessor& file)
{
    uint64_t size = file.Size();
    uint64_t position = file.Position();
    return position < size ? size - position : 0;
}
} // namespace archive_io

using namespace archive_io;

namespace
{
// A count of records of at least `recordSize` bytes each that cannot fit in what is left of the
// file is data that ended early; checked before the array is sized for it.
bool CountFits(FileAccessor& file, uint64_t count, uint64_t recordSize)
{
    return count <= Remaining(file) / recordSize;
}
} // namespace

bool IsSerializedFileName(std::string_view path)
{
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return true;
    std::string_view extension = name.substr(dot + 1);
    return extension == "assets" || extension == "sharedAssets";
}

int ReadArchiveBlockInfo(FileAccessor& file, ArchiveBlockInfo& blockInfo)
{
    uint64_t read = 0;
    if (!file.Read(sizeof(blockInfo.hash), blockInfo.hash, read) || read != sizeof(blockInfo.hash))
        return 1;
    uint32_t count = 0;
    if (!ReadU32(file, count) || !CountFits(file, count, kArchiveBlockRecordSize))
        return 1;
    blockInfo.blocks.resize_uninitialized(count);
    for (ArchiveBlock& block : blockInfo.blocks)
    {
        if (!ReadU32(file, block.uncompressedSize) || !ReadU32(file, block.compressedSize)
            || !ReadU16(file, block.flags))
            return 1;
    }
    return 0;
}

bool WriteArchiveBlockInfo(FileAccessor& file, const ArchiveBlockInfo& blockInfo)
{
    if (!WriteBytes(file, blockInfo.hash, sizeof(blockInfo.hash))
        || !WriteU32(file, static_cast<uint32_t>(blockInfo.blocks.size())))
        return false;
    for (const ArchiveBlock& block : blockInfo.blocks)
    {
        if (!WriteU32(file, block.uncompressedSize) || !WriteU32(file, block.compressedSize)
            || !WriteU16(file, block.flags))
            return false;
    }
    return true;
}

namespace
{
int ReadNodes(FileAccessor& file, uint32_t count, dynamic_array<ArchiveNode>& nodes)
{
    if (!CountFits(file, count, kArchiveNodeRecordFixedSize))
        return 1;
    nodes.clear();
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode& node = nodes.emplace_back();
        if (!ReadU64(file, node.offset) || !ReadU64(file, node.size) || !ReadU32(file, node.flags)
            || !ReadText(file, node.path))
            return 1;
    }
    return 0;
}
} // namespace

int ReadArchiveDirectory(FileAccessor& file, const ArchiveHeader& header, dynamic_array<ArchiveNode>& nodes)
{
    if (header.IsSignature(kArchiveRawSignature) || header.IsSignature(kArchiveWebSignatureText))
        return ReadLegacyArchiveDirectory(file, nodes);
    if (header.IsSignature(kArchiveLegacySignature))
        return -1;
    uint32_t count = 0;
    if (!ReadU32(file, count))
        return 1;
    return ReadNodes(file, count, nodes);
}

bool WriteArchiveDirectory(FileAccessor& file, const dynamic_array<ArchiveNode>& nodes)
{
    if (!WriteU32(file, static_cast<uint32_t>(nodes.size())))
        return false;
    for (const ArchiveNode& node : nodes)
    {
        if (!WriteU64(file, node.offset) || !WriteU64(file, node.size) || !WriteU32(file, node.flags)
            || !WriteText(file, node.path))
            return false;
    }
    return true;
}

int ReadLegacyArchiveDirectory(FileAccessor& file, dynamic_array<ArchiveNode>& nodes)
{
    uint32_t count = 0;
    if (!ReadU32(file, count) || !CountFits(file, count, 9))
        return 1;
    nodes.clear();
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode& node = nodes.emplace_back();
        uint32_t offset = 0;
        uint32_t size = 0;
        if (!ReadText(file, node.path) || !ReadU32(file, offset) || !ReadU32(file, size))
            return 1;
        node.offset = offset;
        node.size = size;
        node.flags = IsSerializedFileName(node.path) ? uint32_t(kArchiveNodeSerializedFile) : 0u;
    }
    return 0;
}

int ReadLegacyArchiveHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo)
{
    bool web = header.IsSignature(kArchiveWebSignatureText);
    if (!web && !header.IsSignature(kArchiveRawSignature))
        return -1;
    if (!ReadU32(file, header.formatVersion) || !ReadText(file, header.playerVersion)
        || !ReadText(file, header.engineVersion))
        return 1;
    uint32_t unused = 0;
    if (header.formatVersion >= 4)
    {
        uint8_t hash[16];
        uint64_t read = 0;
        if (!file.Read(sizeof(hash), hash, read) || read != sizeof(hash) || !ReadU32(file, unused))
            return 1;
    }
    uint32_t headerSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    uint32_t levelCount = 0;
    if (!ReadU32(file, unused) || !ReadU32(file, headerSize) || !ReadU32(file, levelsBeforeStreaming)
        || !ReadU32(file, levelCount))
        return 1;
    if (levelsBeforeStreaming > levelCount || !CountFits(file, levelCount, 8))
        return 1;
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        if (!ReadU32(file, compressedEnd) || !ReadU32(file, uncompressedEnd))
            return 1;
    }
    uint32_t completeSize = 0;
    if (header.formatVersion >= 2 && !ReadU32(file, completeSize))
        return 1;
    if (header.formatVersion >= 3 && !ReadU32(file, unused))
        return 1;

    header.totalSize = completeSize;
    header.compressedBlockInfoSize = headerSize;
    header.uncompressedBlockInfoSize = headerSize;
    header.flags = 0;
    memset(blockInfo.hash, 0, sizeof(blockInfo.hash));
    blockInfo.blocks.clear();
    ArchiveBlock& block = blockInfo.blocks.emplace_back();
    block.uncompressedSize = uncompressedEnd;
    block.compressedSize = compressedEnd;
    block.flags = static_cast<uint16_t>((web ? uint32_t(kCompressionLzma) : 0u) | kArchiveBlockStreamed);
    return 0;
}

namespace
{
int ReadArchiveLayout(FileAccessor& file, uint64_t archiveStart, ArchiveHeader& header, ArchiveBlockInfo& blockInfo,
    dynamic_array<ArchiveNode>& nodes)
{
    uint64_t headerPosition = 0;
    if (!ReadU64(file, headerPosition) || headerPosition > UINT64_MAX - archiveStart
        || !file.Seek(static_cast<int64_t>(archiveStart + headerPosition), kFileSeekBegin))
        return 1;
    if (!ReadU32(file, header.formatVersion))
        return 1;
    if (header.formatVersion != 5)
        return -1;
    uint8_t unused[24];
    uint64_t read = 0;
    uint32_t directoryPosition = 0;
    if (!ReadText(file, header.playerVersion) || !ReadText(file, header.engineVersion)
        || !file.Read(sizeof(unused), unused, read) || read != sizeof(unused) || !ReadU32(file, directoryPosition)
        || !file.Seek(static_cast<int64_t>(archiveStart + headerPosition + directoryPosition), kFileSeekBegin))
        return 1;

    uint32_t dataOffset = 0;
    uint32_t nodeCount = 0;
    if (!ReadU32(file, dataOffset) || !ReadU32(file, nodeCount))
        return 1;
    header.compressedBlockInfoSize = dataOffset;
    header.uncompressedBlockInfoSize = dataOffset;
    header.flags = kArchiveHasDirectory;
    if (int result = ReadNodes(file, nodeCount, nodes); result != 0)
        return result;

    uint32_t blockCount = 0;
    if (!ReadU32(file, blockCount))
        return 1;
    memset(blockInfo.hash, 0, sizeof(blockInfo.hash));
    blockInfo.blocks.clear();
    if (blockCount == 0)
        return 0;
    // Two tables of blockCount + 1 entries, 8 and 16 bytes each.
    if (!CountFits(file, uint64_t(blockCount) + 1, 24))
        return 1;
    dynamic_array<uint64_t> uncompressedOffsets(kMemTempAlloc);
    uncompressedOffsets.resize_uninitialized(uint64_t(blockCount) + 1);
    for (uint64_t& offset : uncompressedOffsets)
    {
        if (!ReadU64(file, offset))
            return 1;
    }
    blockInfo.blocks.resize_uninitialized(blockCount);
    uint64_t previousOffset = 0;
    for (uint32_t i = 0; i <= blockCount; ++i)
    {
        uint64_t offset = 0;
        uint32_t type = 0;
        uint32_t streamed = 0;
        if (!ReadU64(file, offset) || !ReadU32(file, type) || !ReadU32(file, streamed))
            return 1;
        if (i > 0)
        {
            if (offset < previousOffset || uncompressedOffsets[i] < uncompressedOffsets[i - 1])
                return -1;
            // Sizes a 32-bit record cannot hold keep their low 32 bits.
            ArchiveBlock& block = blockInfo.blocks[i - 1];
            block.uncompressedSize = static_cast<uint32_t>(uncompressedOffsets[i] - uncompressedOffsets[i - 1]);
            block.compressedSize = static_cast<uint32_t>(offset - previousOffset);
        }
        if (i < blockCount)
        {
            blockInfo.blocks[i].flags = static_cast<uint16_t>(
                (type & kArchiveBlockCompressionMask) + ((streamed & 1) != 0 ? uint32_t(kArchiveBlockStreamed) : 0u));
        }
        previousOffset = offset;
    }
    return 0;
}
} // namespace

int ReadLegacyArchiveStructure(
    FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo, dynamic_array<ArchiveNode>& nodes)
{
    if (header.IsSignature(kArchiveRawSignature))
    {
        uint64_t archiveStart = file.Position() - (strlen(kArchiveRawSignature) + 1);
        if (int result = ReadLegacyArchiveHeader(file, header, blockInfo); result != 0)
            return result;
        if (!file.Seek(static_cast<int64_t>(archiveStart + header.GetDataOffset()), kFileSeekBegin))
            return 1;
        return ReadLegacyArchiveDirectory(file, nodes);
    }
    if (header.IsSignature(kArchiveLegacySignature))
    {
        uint64_t archiveStart = file.Position() - (strlen(kArchiveLegacySignature) + 1);
        return ReadArchiveLayout(file, archiveStart, header, blockInfo, nodes);
    }
    return -1;
}
