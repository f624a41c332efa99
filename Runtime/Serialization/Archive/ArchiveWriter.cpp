/*
 * Builds an archive file from data handed over in pieces. Bytes are cut into blocks, compressed
 * where that helps and appended to the data file, while block records, size totals and a CRC of
 * the uncompressed bytes build up in memory. Call Open first, then BeginBlock before any AddData,
 * AddNode for each named range, and Finalize last. The directory goes either behind the data,
 * written straight to the target file, or ahead of it; then the data waits in a ".tmp" file, since
 * the directory's size is known only at the end. The header is written last, into room reserved
 * for it.
 */
#include "Runtime/Serialization/Archive/ArchiveWriter.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Archive/CompressionFactory.h"
#include "Runtime/Serialization/Archive/ICompressor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileTypes.h"
#include "Runtime/Serialization/Files/MemoryFile.h"

#include <algorithm>
#include <cstring>

// Only logs; each caller still has to return false itself.
#define ARCHIVE_WRITER_ERROR(...)                                                                                      \
    WriteLogEntry(FormatString(__VA_ARGS__).c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0)

namespace
{
// Largest uncompressed size of one block record, whose size fields are 32 bits wide.
constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFF;
// Room for the output of one CompressStream call; longer output takes more passes of the loop in
// WriteStream.
constexpr size_t kStreamOutputSize = 131072;
constexpr size_t kCopyBufferSize = 32768;
} // namespace

// The level and block size set here are placeholders: AddData refuses data until BeginBlock has
// set both.
ArchiveWriter::ArchiveWriter()
    : m_Nodes(kMemFile)
    , m_TotalUncompressed(0)
    , m_TotalStored(0)
    , m_Crc(CRCBegin())
    , m_Level(5)
    , m_BlockSize(0)
    , m_Compressor(nullptr)
    , m_StreamState(nullptr)
    , m_Staging(kMemFile)
    , m_Output(kMemFile)
    , m_CurrentBlock {0, 0, 0}
    , m_BlockOpen(false)
    , m_BlockInfoAfterHeader(false)
{
    memset(m_BlockInfo.hash, 0, sizeof(m_BlockInfo.hash));
}

// Does not finish an archive: without a successful Finalize, the file on disk is left without its
// header.
ArchiveWriter::~ArchiveWriter()
{
    DestroyCompressor();
    m_DataFile.Close();
}

// The stream state is released through the compressor that made it, so it has to go first. Both
// pointers are cleared because BeginBlock reads null as "create a new one".
void ArchiveWriter::DestroyCompressor()
{
    if (m_Compressor != nullptr && m_StreamState != nullptr)
        m_Compressor->DestroyStreamState(m_StreamState);
    m_StreamState = nullptr;
    DestroyCodec(m_Compressor, kMemFile);
    m_Compressor = nullptr;
}

// Extends the file by the header's size and moves to its end, so that whatever is written next
// lands behind the header. Finalize later seeks back to fill the gap.
bool ArchiveWriter::ReserveHeader()
{
    return m_DataFile.SetLength(m_Header.GetHeaderSize()) && m_DataFile.Seek(0, kFileSeekEnd);
}

bool ArchiveWriter::Open(const char* path, bool blockInfoAfterHeader, bool webSignature)
{
    m_Path = path;
    m_NodeNames.clear();
    m_BlockInfo.blocks.clear();
    m_Nodes.clear();
    m_TotalUncompressed = 0;
    m_TotalStored = 0;
    memset(m_BlockInfo.hash, 0, sizeof(m_BlockInfo.hash));
    m_BlockInfoAfterHeader = blockInfoAfterHeader;
    // Signature and flags are settled before ReserveHeader asks for the header's size.
    m_Header.flags = blockInfoAfterHeader ? 0u : uint32_t(kArchiveBlockInfoAtEnd);
    if (webSignature)
    {
        m_Header.signature = kArchiveWebSignatureText;
        m_Header.flags |= kArchiveWebSignature;
    }
    m_Crc = CRCBegin();

    // In the layout with the directory in front, the target path is not touched until Finalize.
    // The suffix has to match the one Finalize builds, or the data is not found again.
    CoreString dataPath = m_Path;
    if (blockInfoAfterHeader)
        dataPath += ".tmp";
    if (!m_DataFile.Open(dataPath.c_str(), kFileOpenWrite))
    {
        ARCHIVE_WRITER_ERROR("Unable to open archive file for writing: '%s'", dataPath.c_str());
        return false;
    }
    // The temporary file gets no header room: it holds nothing but block data from its first byte,
    // and CopyTemporaryData relies on that when it compares sizes.
    if (!blockInfoAfterHeader && !ReserveHeader())
    {
        ARCHIVE_WRITER_ERROR("Unable to reserve header in the archive file: '%s'", m_Path.c_str());
        return false;
    }
    return true;
}

// Closes the block before it, if there is one, then sets up the codec and an empty record. The
// compressor is kept from block to block while the type stays the same. With kCompressionNone it
// ends up null, which the write methods take as "store the bytes".
bool ArchiveWriter::BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t blockSize)
{
    if (m_BlockOpen && !EndBlock(true))
        return false;
    if (m_Compressor != nullptr && m_Compressor->GetCompressionType() != compressionType)
        DestroyCompressor();
    else if (m_Compressor != nullptr && streamed && !m_Compressor->CreateStreamState(m_StreamState, level))
    {
        // The old state could not be set up again for this level. Dropping it lets the check
        // further down try once more from nothing.
        m_Compressor->DestroyStreamState(m_StreamState);
        m_StreamState = nullptr;
    }
    m_BlockSize = blockSize;
    m_Level = level;
    // A chunked block needs a chunk size that a block record can hold, or AddData never ends.
    if (!streamed && (blockSize == 0 || blockSize > kMaxBlockBytes))
        return false;
    if (compressionType != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(compressionType, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && m_StreamState == nullptr
        && !m_Compressor->CreateStreamState(m_StreamState, level))
        return false;
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    // Holds the type that was asked for. WriteChunk may put another type in a single record but
    // leaves this one alone, so the next chunk tries compression again.
    m_CurrentBlock.flags = static_cast<uint16_t>(
        (streamed ? uint32_t(kArchiveBlockStreamed) : 0u) + (compressionType & kCompressionTypeMask));
    m_Staging.clear();
    m_BlockOpen = true;
    return true;
}

// Streamed data is passed on at once; chunked data is cut into pieces of m_BlockSize. Between
// calls m_Staging holds less than one full chunk. With a block size of 100 and 30 bytes staged,
// adding 250 takes 70 to complete the first chunk, writes 100 directly and leaves 80 staged.
bool ArchiveWriter::AddData(const void* bytes, uint64_t length)
{
    if (!m_BlockOpen)
    {
        ARCHIVE_WRITER_ERROR("BeginBlock must be called before adding any data to the archive '%s'!", m_Path.c_str());
        return false;
    }
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    if (IsStreamedBlock())
    {
        if (!m_Staging.empty())
        {
            ARCHIVE_WRITER_ERROR("Compression buffer must not be used for the streamed block!");
            return false;
        }
        return AddStreamedData(source, length, false);
    }
    while (length > 0)
    {
        uint64_t take = std::min<uint64_t>(length, m_BlockSize - m_Staging.size());
        if (m_Staging.empty() && take == m_BlockSize)
        {
            // A whole chunk goes straight from the caller's memory.
            if (!WriteChunk(source, static_cast<size_t>(take)))
                return false;
        }
        else
        {
            m_Staging.insert(m_Staging.end(), source, source + take);
            if (m_Staging.size() == m_BlockSize)
            {
                if (!WriteChunk(m_Staging.data(), m_Staging.size()))
                    return false;
                m_Staging.clear();
            }
        }
        source += take;
        length -= take;
    }
    return true;
}

// A block record holds at most 0xFFFFFFFF bytes: a streamed block that would pass it is closed
// at exactly that size and continues as the next record of the same kind.
bool ArchiveWriter::AddStreamedData(const uint8_t* bytes, uint64_t length, bool final)
{
    // With 0xFFFFFFF0 bytes in the record and 0x20 more to add, the first 0xF close it at
    // 0xFFFFFFFF and the other 0x11 open the next. A block that is exactly full stays open until
    // more data comes; then the first part is 0 bytes long and only closes it.
    while (m_CurrentBlock.uncompressedSize + length > kMaxBlockBytes)
    {
        uint64_t first = kMaxBlockBytes - m_CurrentBlock.uncompressedSize;
        if (!WriteStream(bytes, static_cast<size_t>(first), true))
            return false;
        // The final write ended the compressed stream, so the next record needs a fresh one to be
        // decodable on its own.
        if (m_Compressor != nullptr && !m_Compressor->CreateStreamState(m_StreamState, m_Level))
            return false;
        bytes += first;
        length -= first;
    }
    return WriteStream(bytes, static_cast<size_t>(length), final);
}

// For a chunked block, writes what is staged as a last, shorter chunk, whatever the value of
// final; with nothing staged it adds no record. For a streamed block, final decides whether the
// record is closed.
bool ArchiveWriter::EndBlock(bool final)
{
    if (!m_BlockOpen)
    {
        ARCHIVE_WRITER_ERROR("BeginBlock must be called before adding any data to the archive '%s'!", m_Path.c_str());
        return false;
    }
    if (IsStreamedBlock())
        return AddStreamedData(nullptr, 0, final);
    bool ok = WriteChunk(m_Staging.data(), m_Staging.size());
    m_Staging.clear();
    return ok;
}

// The totals run over the whole archive, while the current record is reset each time it is pushed.
// The casts rely on callers keeping a block within 32 bits.
void ArchiveWriter::AddToBlock(uint64_t uncompressed, uint64_t stored)
{
    m_TotalUncompressed += uncompressed;
    m_TotalStored += stored;
    m_CurrentBlock.uncompressedSize += static_cast<uint32_t>(uncompressed);
    m_CurrentBlock.compressedSize += static_cast<uint32_t>(stored);
}

// Writes one chunk as one record of its own. The CRC is taken before compression, so it depends on
// the data alone and not on codec or level.
bool ArchiveWriter::WriteChunk(const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return true;
    m_Crc = UpdateCRC32(m_Crc, bytes, length);
    const uint8_t* chosen = bytes;
    size_t chosenLength = length;
    uint32_t typeUsed = kCompressionNone;
    if (m_Compressor != nullptr)
    {
        // The output gets no more room than the input has, as a longer result would be thrown away
        // anyway. A 1,000-byte chunk that packs to 1,000 bytes is stored; one that packs to 999 is
        // kept packed.
        m_Output.resize_uninitialized(length);
        size_t produced = length;
        // Output that does not come out smaller than the input is stored instead.
        if (m_Compressor->Compress(bytes, length, m_Output.data(), produced, m_Level) && produced < length)
        {
            chosen = m_Output.data();
            chosenLength = produced;
            typeUsed = m_Compressor->GetCompressionType();
        }
    }
    uint64_t written = 0;
    if (!m_DataFile.Write(chosenLength, chosen, written) || written != chosenLength)
    {
        ARCHIVE_WRITER_ERROR("Failed to write compressed chunk to the archive '%s'!", m_Path.c_str());
        return false;
    }
    // Reached only after a complete write, so a failed chunk leaves no record and does not count
    // in the totals.
    AddToBlock(length, chosenLength);
    ArchiveBlock record = m_CurrentBlock;
    record.flags = static_cast<uint16_t>((record.flags & ~kArchiveBlockCompressionMask) | typeUsed);
    m_BlockInfo.blocks.push_back(record);
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    return true;
}

// Appends to the open streamed record without starting a new one. An empty call that is not final
// changes nothing; a final one flushes the codec and pushes the record if it holds any data.
bool ArchiveWriter::WriteStream(const uint8_t* bytes, size_t length, bool final)
{
    uint64_t stored = 0;
    if (length > 0 || final)
    {
        if (length > 0)
            m_Crc = UpdateCRC32(m_Crc, bytes, length);
        size_t consumed = 0;
        for (;;)
        {
            const uint8_t* piece = bytes + consumed;
            size_t pieceLength = length - consumed;
            if (m_Compressor != nullptr)
            {
                m_Output.resize_uninitialized(kStreamOutputSize);
                size_t produced = kStreamOutputSize;
                // pieceLength goes in as the bytes on offer and comes back as the bytes taken;
                // produced goes in as the room and comes back as the bytes made. The end of the
                // stream is signalled only once all input has been taken. The loop runs on until a
                // pass takes and makes nothing, so output held back by the codec is drained.
                if (!m_Compressor->CompressStream(
                        m_StreamState, piece, pieceLength, m_Output.data(), produced, final && pieceLength == 0))
                {
                    ARCHIVE_WRITER_ERROR("Failed to compress stream when creating archive '%s'!", m_Path.c_str());
                    return false;
                }
                if (pieceLength == 0 && produced == 0)
                    break;
                consumed += pieceLength;
                piece = m_Output.data();
                pieceLength = produced;
            }
            else
            {
                consumed = length;
            }
            uint64_t written = 0;
            if (pieceLength > 0 && (!m_DataFile.Write(pieceLength, piece, written) || written != pieceLength))
            {
                ARCHIVE_WRITER_ERROR("Failed to write compressed stream to the archive '%s'!", m_Path.c_str());
                return false;
            }
            stored += pieceLength;
            if (m_Compressor == nullptr && consumed == length)
                break;
        }
    }
    AddToBlock(length, stored);
    if (final && m_CurrentBlock.uncompressedSize > 0)
    {
        m_BlockInfo.blocks.push_back(m_CurrentBlock);
        m_CurrentBlock.uncompressedSize = 0;
        m_CurrentBlock.compressedSize = 0;
    }
    return true;
}

// Names must be unique and ranges must not overlap. Each call compares the new range with all
// earlier nodes, so the cost grows with their number.
bool ArchiveWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    auto [name, inserted] = m_NodeNames.emplace(CoreString(path), m_Nodes.size());
    if (!inserted)
    {
        ARCHIVE_WRITER_ERROR("Node '%s' already exists in the archive", path);
        return false;
    }
    // With a node at 100 of size 50, a new one at 150 is accepted. One of size 0 is refused at 120
    // but accepted at 100 or 150.
    for (const ArchiveNode& existing : m_Nodes)
    {
        // Ranges meet without overlapping when one starts at or after the other's end; a node
        // of size 0 inside another still overlaps it.
        bool apart = offset >= existing.offset + existing.size || existing.offset >= offset + size;
        if (!apart)
        {
            ARCHIVE_WRITER_ERROR(
                "Node '%s' overlaps with existing node '%s' in the archive", path, existing.path.c_str());
            // Takes back the name entered above, so a refused node can be added again with another
            // range.
            m_NodeNames.erase(name);
            return false;
        }
    }
    ArchiveNode& node = m_Nodes.emplace_back();
    node.offset = offset;
    node.size = size;
    node.flags = flags;
    node.path = path;
    return true;
}

// Writes block info and nodes as one piece at the current file position, then fills in the
// header's sizes and flags. All blocks must be closed by then, as their records and m_TotalStored
// go into the result.
bool ArchiveWriter::WriteDirectory()
{
    uint64_t directorySize = kArchiveBlockInfoFixedSize + kArchiveBlockRecordSize * m_BlockInfo.blocks.size() + 4;
    for (const ArchiveNode& node : m_Nodes)
        directorySize += kArchiveNodeRecordFixedSize + node.path.size();
    // The header fields for this size are 32 bits wide.
    if (directorySize > 0xFFFFFFFF)
        return false;

    dynamic_array<uint8_t> plain(kMemTempAlloc);
    {
        FileAccessor memory;
        // The records are serialized through a memory file of the computed size, then read back as
        // one buffer to compress. The size check catches a formula above that no longer agrees
        // with what the two write functions emit.
        FileEntry entry = CreateMemoryFileEntry(kMemTempAlloc, kFileOpenReadWrite, nullptr, directorySize, false);
        uint64_t read = 0;
        plain.resize_uninitialized(static_cast<size_t>(directorySize));
        if (!memory.Open(entry, kFileOpenReadWrite) || !WriteArchiveBlockInfo(memory, m_BlockInfo)
            || !WriteArchiveDirectory(memory, m_Nodes) || memory.Size() != directorySize
            || !memory.ReadAt(0, directorySize, plain.data(), read) || read != directorySize)
            return false;
        memory.Close();
    }

    // High-compression LZ4 would shrink the block info, but no such encoder exists here, so the
    // block info ends up stored; the general path is kept for when one does.
    const uint8_t* chosen = plain.data();
    uint64_t chosenSize = directorySize;
    uint32_t type = kCompressionNone;
    dynamic_array<uint8_t> packed(kMemTempAlloc);
    if (ICompressor* compressor = CreateCompressor(kCompressionLz4HC, kMemTempAlloc))
    {
        packed.resize_uninitialized(static_cast<size_t>(directorySize));
        size_t produced = packed.size();
        if (compressor->Compress(plain.data(), plain.size(), packed.data(), produced, 5) && produced < directorySize)
        {
            chosen = packed.data();
            chosenSize = produced;
            type = kCompressionLz4HC;
        }
        DestroyCodec(compressor, kMemTempAlloc);
    }
    uint64_t written = 0;
    bool ok = m_DataFile.Write(chosenSize, chosen, written) && written == chosenSize;
    // The low seven bits are cleared before the addition, because adding to bits already set would
    // carry into higher flags.
    m_Header.flags = (m_Header.flags & ~0x7Fu) + kArchiveHasDirectory + type;
    m_Header.compressedBlockInfoSize = static_cast<uint32_t>(written);
    m_Header.uncompressedBlockInfoSize = static_cast<uint32_t>(directorySize);
    m_Header.totalSize = m_Header.compressedBlockInfoSize + m_Header.GetHeaderSize() + m_TotalStored;
    return ok;
}

// Appends the temporary data behind the directory just written. The temporary file is deleted only
// after a complete copy; after a failure it stays on disk.
bool ArchiveWriter::CopyTemporaryData(const CoreString& temporaryPath)
{
    FileAccessor temporary;
    if (!temporary.Open(temporaryPath.c_str(), kFileOpenRead))
    {
        ARCHIVE_WRITER_ERROR("Unable to open temporary archive file for reading: '%s'", temporaryPath.c_str());
        return false;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCopyBufferSize);
    uint64_t copied = 0;
    for (;;)
    {
        uint64_t read = 0;
        uint64_t written = 0;
        // End of file, a failed read and a failed write all leave the loop the same way; the
        // comparison with m_TotalStored below tells success from failure.
        if (!temporary.Read(buffer.size(), buffer.data(), read) || read == 0)
            break;
        if (!m_DataFile.Write(read, buffer.data(), written) || written != read)
            break;
        copied += written;
    }
    if (copied != m_TotalStored)
    {
        ARCHIVE_WRITER_ERROR("Copying data failed when creating archive file: '%s'", m_Path.c_str());
        return false;
    }
    temporary.Close();
    FileEntry(temporaryPath.c_str()).Delete(false);
    return true;
}

// Needs at least one BeginBlock, since EndBlock fails without an open block. The order is fixed:
// flush the last block, write the directory, append the temporary data if there is any, then write
// the header, whose sizes WriteDirectory has just set. crc is assigned only on success.
bool ArchiveWriter::Finalize(uint32_t& crc)
{
    if (!EndBlock(true))
    {
        ARCHIVE_WRITER_ERROR("Unable to process final block of to archive file: '%s'", m_Path.c_str());
        return false;
    }
    CoreString temporaryPath = m_Path;
    temporaryPath += ".tmp";
    if (m_BlockInfoAfterHeader)
    {
        // From here m_DataFile is the target file, no longer the temporary one, which must be
        // closed before it is read back.
        if (!m_DataFile.Close())
        {
            ARCHIVE_WRITER_ERROR("Failed to close temporary archive file: '%s'", m_Path.c_str());
            return false;
        }
        if (!m_DataFile.Open(m_Path.c_str(), kFileOpenWrite))
        {
            ARCHIVE_WRITER_ERROR("Unable to open final archive file for writing: %s", m_Path.c_str());
            return false;
        }
        if (!ReserveHeader())
        {
            ARCHIVE_WRITER_ERROR("Unable to reserve header in the archive file: '%s'", m_Path.c_str());
            return false;
        }
    }
    uint32_t finished = CRCDone(m_Crc);
    if (!WriteDirectory())
    {
        ARCHIVE_WRITER_ERROR("Unable to write directory to archive file: '%s'", m_Path.c_str());
        return false;
    }
    if (m_BlockInfoAfterHeader && !CopyTemporaryData(temporaryPath))
        return false;
    if (!m_DataFile.Seek(0, kFileSeekBegin))
    {
        ARCHIVE_WRITER_ERROR("Unable to seek archive file: '%s'", m_Path.c_str());
        return false;
    }
    if (!ArchiveHeader::Write(m_DataFile, m_Header))
    {
        ARCHIVE_WRITER_ERROR("Unable to write header to archive file: '%s'", m_Path.c_str());
        return false;
    }
    // A last check on the bytes on disk: a header of 50, a directory of 200 and 1,000 stored bytes
    // must give a file of exactly 1,250.
    uint64_t expected = m_TotalStored + m_Header.GetHeaderSize() + m_Header.compressedBlockInfoSize;
    uint64_t actual = m_DataFile.Size();
    if (actual != expected)
    {
        ARCHIVE_WRITER_ERROR("Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
            static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual));
        return false;
    }
    if (!m_DataFile.Close())
    {
        ARCHIVE_WRITER_ERROR("Failed to close archive file: '%s'", m_Path.c_str());
        return false;
    }
    crc = finished;
    return true;
}
