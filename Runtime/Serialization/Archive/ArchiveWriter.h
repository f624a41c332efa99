#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveHeader.h"
#include "Runtime/Serialization/Archive/CompressionType.h"
#include "Runtime/Serialization/Files/FileAccessor.h"

#include <map>

class ICompressor;

// Writes a "RadirFS" archive in one forward pass:
//   Open -> (BeginBlock -> AddData ...)... -> AddNode ... -> Finalize
// Data is cut into chunks of a fixed block size, each compressed on its own, or gathered into
// one streamed block. The header and block info are written last: with the block info at the
// end the header space is reserved first; with the block info after the header the data goes to
// path + ".tmp" and is copied behind it. Every failing step logs its error and returns false;
// the archive is then incomplete and the writer is discarded.
//
// Threads: one thread drives a writer; it takes no lock.
class ArchiveWriter
{
public:
    ArchiveWriter();
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    bool Open(const char* path, bool blockInfoAfterHeader, bool webSignature);
    bool BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t blockSize);
    bool BeginChunkedBlock(uint32_t compressionType, uint32_t level, uint64_t blockSize)
    {
        return BeginBlock(false, compressionType, level, blockSize);
    }
    bool BeginStreamedBlock(uint32_t compressionType, uint32_t level)
    {
        return BeginBlock(true, compressionType, level, 0xFFFFFFFF);
    }
    bool AddData(const void* bytes, uint64_t length);
    bool EndBlock(bool final);
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    // Hands out the CRC-32 of every byte given to AddData.
    bool Finalize(uint32_t& crc);

    const ArchiveHeader& GetHeader() const { return m_Header; }
    const ArchiveBlockInfo& GetBlockInfo() const { return m_BlockInfo; }

private:
    bool IsStreamedBlock() const { return (m_CurrentBlock.flags & kArchiveBlockStreamed) != 0; }
    bool AddStreamedData(const uint8_t* bytes, uint64_t length, bool final);
    bool WriteChunk(const uint8_t* bytes, size_t length);
    bool WriteStream(const uint8_t* bytes, size_t length, bool final);
    bool WriteDirectory();
    bool ReserveHeader();
    bool CopyTemporaryData(const CoreString& temporaryPath);
    void DestroyCompressor();
    void AddToBlock(uint64_t uncompressed, uint64_t stored);

    CoreString m_Path;
    FileAccessor m_DataFile;
    std::map<CoreString, size_t, std::less<>> m_NodeNames;
    ArchiveHeader m_Header;
    ArchiveBlockInfo m_BlockInfo;
    dynamic_array<ArchiveNode> m_Nodes;
    uint64_t m_TotalUncompressed;
    uint64_t m_TotalStored;
    uint32_t m_Crc;
    uint32_t m_Level;
    uint64_t m_BlockSize;
    ICompressor* m_Compressor;
    void* m_StreamState;
    dynamic_array<uint8_t> m_Staging;
    dynamic_array<uint8_t> m_Output;
    ArchiveBlock m_CurrentBlock;
    bool m_BlockOpen;
    bool m_BlockInfoAfterHeader;
};
