#include "Runtime/Serialization/Archive/ArchiveHeader.h"

#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <cstring>

using namespace archive_io;

ArchiveHeader::ArchiveHeader()
    : signature(kArchiveSignature)
    , formatVersion(kArchiveFormatVersion)
    , playerVersion("5.x.x")
    , engineVersion("5.3.4p5")
    , totalSize(0)
    , compressedBlockInfoSize(0)
    , uncompressedBlockInfoSize(0)
    , flags(0)
{
}

bool ArchiveHeader::IsLegacyLayout() const
{
    return IsSignature(kArchiveLegacySignature) || IsSignature(kArchiveRawSignature)
        || IsSignature(kArchiveWebSignatureText);
}

uint64_t ArchiveHeader::GetHeaderSize() const
{
    // Three NULs and 4 + 8 + 4 + 4 + 4 bytes of numbers; the web form has the 9 bytes of
    // "RadirWeb" and a zero byte after the flags.
    if ((flags & kArchiveWebSignature) != 0)
        return playerVersion.size() + engineVersion.size() + 36;
    return signature.size() + playerVersion.size() + engineVersion.size() + 27;
}

uint64_t ArchiveHeader::GetBlockInfoOffset() const
{
    if ((flags & kArchiveBlockInfoAtEnd) == 0)
        return GetHeaderSize();
    if (totalSize == 0 || totalSize < compressedBlockInfoSize)
        return 0;
    return totalSize - compressedBlockInfoSize;
}

uint64_t ArchiveHeader::GetDataOffset() const
{
    if (IsLegacyLayout())
        return compressedBlockInfoSize; // the stored data offset
    if ((flags & kArchiveBlockInfoAtEnd) != 0)
        return GetHeaderSize();
    return GetHeaderSize() + compressedBlockInfoSize;
}

uint64_t ArchiveHeader::GetRequiredPrefixSize() const
{
    if (IsSignature(kArchiveWebSignatureText) || IsSignature(kArchiveRawSignature))
        return GetHeaderSize();
    if ((flags & kArchiveBlockInfoAtEnd) != 0 && totalSize == 0)
        return 0;
    return GetBlockInfoOffset() + compressedBlockInfoSize;
}

int ReadArchiveSignature(FileAccessor& file, ArchiveHeader& header)
{
    CoreString text;
    if (!ReadText(file, text))
        return -1;
    header.signature = text;
    if (text == kArchiveSignature)
        return 0;
    if (text == kArchiveLegacySignature || text == kArchiveRawSignature)
    {
        header.flags = (header.flags & ~0x7Fu) + kArchiveHasDirectory;
        return 0;
    }
    if (text == kArchiveWebSignatureText)
    {
        uint64_t position = file.Position();
        uint32_t version = 0;
        ReadU32(file, version);
        file.Seek(static_cast<int64_t>(position), kFileSeekBegin);
        if (version == kArchiveFormatVersion)
        {
            header.signature = kArchiveSignature;
            header.flags |= kArchiveWebSignature;
        }
        header.flags &= ~0x7Fu;
        return 0;
    }
    return -1;
}

int ArchiveHeader::Read(FileAccessor& file, ArchiveHeader& header)
{
    if (!header.IsSignature(kArchiveSignature))
        return -1;
    if (!ReadU32(file, header.formatVersion))
        return 1;
    if (header.formatVersion > kArchiveFormatVersion)
        return -1;
    if (!ReadText(file, header.playerVersion) || !ReadText(file, header.engineVersion)
        || !ReadU64(file, header.totalSize) || !ReadU32(file, header.compressedBlockInfoSize)
        || !ReadU32(file, header.uncompressedBlockInfoSize))
        return 1;
    // Every block info holds at least its hash and block count, packed or not: an empty one
    // would hand the decoder no bytes at all.
    if (header.compressedBlockInfoSize > header.uncompressedBlockInfoSize || header.compressedBlockInfoSize == 0
        || header.uncompressedBlockInfoSize < kArchiveBlockInfoFixedSize)
        return -1;
    // The web flag is not read from the file: only the signature sets it.
    uint32_t webFlag = header.flags & kArchiveWebSignature;
    if (!ReadU32(file, header.flags))
        return 1;
    if (header.flags > kArchiveKnownFlags)
        return -1;
    header.flags |= webFlag;
    return 0;
}

bool ArchiveHeader::Write(FileAccessor& file, const ArchiveHeader& header)
{
    bool web = (header.flags & kArchiveWebSignature) != 0;
    std::string_view signature = web ? std::string_view(kArchiveWebSignatureText) : std::string_view(header.signature);
    bool ok = WriteText(file, signature) && WriteU32(file, header.formatVersion)
        && WriteText(file, header.playerVersion) && WriteText(file, header.engineVersion)
        && WriteU64(file, header.totalSize) && WriteU32(file, header.compressedBlockInfoSize)
        && WriteU32(file, header.uncompressedBlockInfoSize) && WriteU32(file, header.flags);
    if (ok && web)
    {
        uint8_t zero = 0;
        ok = WriteBytes(file, &zero, 1);
    }
    return ok;
}
