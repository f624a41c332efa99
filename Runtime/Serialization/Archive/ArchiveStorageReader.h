#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveHeader.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"

#include <atomic>

struct BlockCacheEntry;
class IDecompressor;
class MemoryFile;

// One open archive, shared by every thread that reads it. It parses header, block info and
// directory, then serves reads of the uncompressed stream at any position: stored blocks come
// straight from the file, compressed blocks are decoded whole into a small shared cache, and
// streamed blocks window by window (131,072 bytes), forward only.
//
// Allocated with kMemFile; reference-counted, released with Release(kMemFile).
//
// Locks, in order: m_CacheMutex, then m_FileMutex. m_FileMutex guards the open count and every
// positioned read of the archive file. m_CacheMutex guards the cache list, the use stamps, the
// use counter and the decompressor slots; entries themselves follow BlockCacheEntry's protocol.
class ArchiveStorageReader : public ThreadSharedObject
{
public:
    static constexpr size_t kDecompressorSlots = 5;
    static constexpr uint32_t kWindowSize = 131072;

    ArchiveStorageReader();

    // 0 ok (the file stays open once, for the caller to Close), 1 data ended early or a read
    // failed, -1 invalid or unsupported.
    int Initialize(const FileEntry& archive, uint64_t archiveOffset);
    int Initialize(const char* path, uint64_t archiveOffset);
    // Before Initialize: the file is still being written (a stream fed in pieces), so blocks may
    // lie past its current end; they must still fit in the size the header announces.
    void SetSourceGrowing(bool growing) { m_SourceGrowing = growing; }

    // Each Open is one use of the archive file; the first opens it, the last Close closes it
    // and frees the cache.
    bool Open();
    void Close();

    // Fewer bytes than asked, with true, mean that the data is not there (yet).
    bool Read(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead);
    bool HasStreamedCompressedBlocks() const;

    const ArchiveHeader& GetHeader() const { return m_Header; }
    const ArchiveBlockInfo& GetBlockInfo() const { return m_BlockInfo; }
    const dynamic_array<ArchiveNode>& GetNodes() const { return m_Nodes; }
    bool IsDirectoryKnown() const { return m_DirectoryKnown; }
    // A block archive whose directory was read or an uncompressed legacy archive; a compressed
    // legacy stream is not.
    bool IsReadableInPlace() const { return m_DirectoryKnown && !m_Header.IsSignature(kArchiveWebSignatureText); }
    uint64_t GetUncompressedSize() const { return m_UncompressedStarts.back(); }
    const CoreString& GetMountPoint() const { return m_MountPoint; }
    void SetMountPoint(const char* mountPoint) { m_MountPoint = mountPoint; }
    const FileEntry& GetEntry() const { return m_Entry; }

    // Diagnostics: whole blocks and streamed windows decoded so far.
    uint32_t GetDecodeCount() const { return m_DecodeCount.load(std::memory_order_relaxed); }

protected:
    ~ArchiveStorageReader() override;

private:
    int ReadHeaderAndDirectory(uint64_t archiveOffset);
    int ReadRadirFSStructure(uint64_t archiveOffset);
    int ValidateLayout(uint64_t archiveOffset);
    bool ReadFromBlock(uint32_t block, uint32_t offset, uint32_t length, uint8_t* buffer, uint32_t& read);
    bool HasStoredBytes(uint64_t offset, uint64_t length);
    bool ReadRaw(uint64_t offset, uint64_t length, uint8_t* buffer, uint64_t& read);
    BlockCacheEntry* FindCachedBlockLocked(uint32_t block, uint32_t offset);
    BlockCacheEntry* LoadBlock(uint32_t block, uint32_t offset, int& status);
    void AssignCacheEntry(BlockCacheEntry& entry, uint32_t block);
    void ReleaseCacheEntry(BlockCacheEntry& entry);
    int DecodeWholeBlock(BlockCacheEntry& entry);
    bool IsBlockCached(uint32_t block);
    bool DecodeBlockInto(uint32_t block, uint8_t* buffer, uint32_t& read);
    int DecodeNextWindow(BlockCacheEntry& entry);
    IDecompressor* DecompressorFor(uint32_t type);
    void FreeCache();
    void DiscoverLegacyDirectory(uint64_t position, const uint8_t* bytes, uint64_t count);
    bool IsStreamedBlock(uint32_t block) const;
    bool TakePrefetchedBlock(uint32_t block, dynamic_array<uint8_t>& input);
    void StartPrefetch(uint32_t block);
    void DrainPrefetch();
    static void PrefetchJob(void* userData);

    ArchiveHeader m_Header;
    ArchiveBlockInfo m_BlockInfo;
    dynamic_array<ArchiveNode> m_Nodes;
    dynamic_array<uint64_t> m_UncompressedStarts;
    dynamic_array<uint64_t> m_CompressedStarts;
    MemoryFile* m_LegacyDirectoryCollector;
    bool m_DirectoryKnown;
    FileEntry m_Entry;
    FileAccessor m_File;
    uint64_t m_DataStart;
    int32_t m_OpenCount;
    Mutex m_FileMutex;
    CoreString m_MountPoint;
    bool m_SkipLength;
    bool m_SourceGrowing;
    dynamic_array<BlockCacheEntry*> m_Cache;
    Mutex m_CacheMutex;
    uint32_t m_UseCounter;
    IDecompressor* m_Decompressors[kDecompressorSlots];
    std::atomic<uint32_t> m_DecodeCount;
    // The next whole block's compressed bytes, read on a worker while the caller decodes.
    Mutex m_PrefetchMutex;
    JobWaitHandle m_PrefetchJob;
    uint32_t m_PrefetchBlock;
    bool m_PrefetchOk;
    uint64_t m_PrefetchGot;
    dynamic_array<uint8_t> m_PrefetchBytes;
};
