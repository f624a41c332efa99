/*
 * Opens an archive and serves reads at any position of its uncompressed data. Initialize parses
 * the header and block list, checks the sizes and builds running sums that map a position to a
 * block. Read walks the blocks; ReadFromBlock reads stored ones straight from the file, decodes
 * whole ones into the caller's buffer or goes through a cache of entries, where streamed blocks
 * advance window by window. m_FileMutex guards the file, m_CacheMutex the cache and decompressors,
 * m_PrefetchMutex the single read-ahead slot. Missing input in a growing file gives a short read,
 * not an error.
 */
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/Archive/BlockCacheEntry.h"
#include "Runtime/Serialization/Archive/CompressionFactory.h"
#include "Runtime/Serialization/Archive/IDecompressor.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/FileTypes.h"
#include "Runtime/Serialization/Files/IFileAdapter.h"
#include "Runtime/Serialization/Files/LocalFileSystemHandler.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"

#include <algorithm>
#include <cstring>

// A macro rather than a function so that __FILE_NAME__ and __LINE__ name the place that reports
// the error.
#define ARCHIVE_READER_ERROR(...)                                                                                      \
    WriteLogEntry(FormatString(__VA_ARGS__).c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0)

namespace
{
// Status of decoding into a cache entry.
constexpr int kDecoded = 0;
// Not negative on purpose: callers test for status < 0, so missing input ends as a short read that
// succeeds.
constexpr int kNothingMore = 1;
// The decoder is not available or rejected the data.
constexpr int kDecoderFailed = -1;
// The file read itself failed, as opposed to giving fewer bytes than asked for.
constexpr int kReadFailed = -2;

// A non-streamed compressed block is decoded whole into memory; hostile sizes beyond this are
// refused at open rather than allocated.
constexpr uint32_t kMaxWholeBlockSize = 0x10000000;
// Length of the size field that ReadRaw steps over in the first block of a legacy web archive.
constexpr uint32_t kLegacySizeFieldLength = 8;
constexpr uint32_t kLegacyCollectorBlockSize = 8192;
} // namespace

// Both start arrays begin with a single 0, so back() has an element to return before any layout
// has been read.
ArchiveStorageReader::ArchiveStorageReader()
    : m_Nodes(kMemFile)
    , m_UncompressedStarts(1, 0, kMemFile)
    , m_CompressedStarts(1, 0, kMemFile)
    , m_LegacyDirectoryCollector(nullptr)
    , m_DirectoryKnown(false)
    , m_DataStart(0)
    , m_OpenCount(0)
    , m_SkipLength(false)
    , m_SourceGrowing(false)
    , m_Cache(kMemFile)
    , m_UseCounter(0)
    , m_Decompressors {}
    , m_DecodeCount(0)
    , m_PrefetchBlock(BlockCacheEntry::kNoBlock)
    , m_PrefetchOk(false)
    , m_PrefetchGot(0)
    , m_PrefetchBytes(kMemFile)
{
    memset(m_BlockInfo.hash, 0, sizeof(m_BlockInfo.hash));
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    // First of all, because a running job still reads through m_File and writes into the members
    // freed below.
    DrainPrefetch();
    DeleteFileObject(m_LegacyDirectoryCollector, kMemFile);
    // Comes before the decompressors are destroyed: freeing an entry gives its stream state back
    // to the one that made it.
    FreeCache();
    for (IDecompressor*& decompressor : m_Decompressors)
    {
        DestroyCodec(decompressor, kMemFile);
        decompressor = nullptr;
    }
    m_File.Close();
}

int ArchiveStorageReader::Initialize(const char* path, uint64_t archiveOffset)
{
    return Initialize(FileEntry(path), archiveOffset);
}

// Returns 0 on success, 1 when the file does not hold enough bytes yet, negative when the archive
// is unusable. On success the file stays open with a count of 1, which a later Close gives back.
int ArchiveStorageReader::Initialize(const FileEntry& archive, uint64_t archiveOffset)
{
    m_Entry = archive;
    if (!Open())
        return -1;
    int result = ReadHeaderAndDirectory(archiveOffset);
    if (result == 0)
        result = ValidateLayout(archiveOffset);
    if (result != 0)
    {
        // A result of 1 is no error for a growing source, where the converter simply tries again,
        // so it is not logged.
        if (result < 0)
            ARCHIVE_READER_ERROR("Unable to read header from archive file: %s", m_Entry.Path());
        Close();
        return result;
    }
    return 0;
}

int ArchiveStorageReader::ReadRadirFSStructure(uint64_t archiveOffset)
{
    if (int result = ArchiveHeader::Read(m_File, m_Header); result != 0)
        return result;
    if ((m_Header.flags & kArchiveBlockInfoAtEnd) != 0 && m_Header.totalSize == 0)
        return -1; // the block info cannot be found
    uint64_t blockInfoOffset = m_Header.GetBlockInfoOffset();
    // Block info cannot begin inside the header that precedes it.
    if (blockInfoOffset < m_Header.GetHeaderSize())
        return -1;
    if (!m_File.Seek(static_cast<int64_t>(archiveOffset + blockInfoOffset), kFileSeekBegin))
        return 1;

    FileAccessor* source = &m_File;
    FileAccessor unpacked;
    // Declared outside the branch because the memory file opened over it is still read after the
    // branch has ended.
    dynamic_array<uint8_t> plain(kMemTempAlloc);
    uint32_t type = m_Header.flags & kArchiveBlockInfoCompressionMask;
    if (type != kCompressionNone)
    {
        IDecompressor* decompressor = DecompressorFor(type);
        // The claimed size is capped before the buffers are allocated, and the compressed size is
        // then held against the bytes that remain.
        if (decompressor == nullptr || m_Header.uncompressedBlockInfoSize > kMaxWholeBlockSize)
            return -1;
        if (m_Header.compressedBlockInfoSize > archive_io::Remaining(m_File))
            return 1;
        dynamic_array<uint8_t> packed(kMemTempAlloc);
        packed.resize_uninitialized(m_Header.compressedBlockInfoSize);
        plain.resize_uninitialized(m_Header.uncompressedBlockInfoSize);
        uint64_t read = 0;
        if (!m_File.Read(packed.size(), packed.data(), read) || read != packed.size())
            return 1;
        size_t packedLength = packed.size();
        size_t plainLength = plain.size();
        if (!decompressor->Decompress(packed.data(), packedLength, plain.data(), plainLength)
            || plainLength != plain.size())
            return 1;
        if (!unpacked.Open(
                CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, plain.data(), plain.size(), false), kFileOpenRead))
            return 1;
        // From here on the parsing is the same whether the block info was stored plain or had to
        // be unpacked first.
        source = &unpacked;
    }
    if (int result = ReadArchiveBlockInfo(*source, m_BlockInfo); result != 0)
        return result;
    if ((m_Header.flags & kArchiveHasDirectory) != 0)
    {
        if (int result = ReadArchiveDirectory(*source, m_Header, m_Nodes); result != 0)
            return result;
    }
    // Set even when the header flags no directory: the empty node list is then the full answer,
    // and Read need not search for one.
    m_DirectoryKnown = true;
    return 0;
}

// The signature picks the parser. Legacy and raw archives give their nodes at once and so do
// RadirFS ones, whereas a web archive gives only its header and leaves m_DirectoryKnown false
// until Read finds the directory in the data.
int ArchiveStorageReader::ReadHeaderAndDirectory(uint64_t archiveOffset)
{
    if (!m_File.Seek(static_cast<int64_t>(archiveOffset), kFileSeekBegin))
        return 1;
    if (ReadArchiveSignature(m_File, m_Header) != 0)
        return -1;
    int result;
    if (m_Header.IsSignature(kArchiveLegacySignature) || m_Header.IsSignature(kArchiveRawSignature))
    {
        result = ReadLegacyArchiveStructure(m_File, m_Header, m_BlockInfo, m_Nodes);
        m_DirectoryKnown = result == 0;
    }
    else if (m_Header.IsSignature(kArchiveWebSignatureText))
    {
        result = ReadLegacyArchiveHeader(m_File, m_Header, m_BlockInfo);
    }
    else
    {
        result = ReadRadirFSStructure(archiveOffset);
    }
    if (result != 0)
        return result;
    // An absolute file offset; the compressed starts built later are relative to it.
    m_DataStart = archiveOffset + m_Header.GetDataOffset();
    if (!m_File.Seek(static_cast<int64_t>(m_DataStart), kFileSeekBegin))
        return 1;
    if (m_Header.IsSignature(kArchiveWebSignatureText) && !m_BlockInfo.blocks.empty()
        && m_BlockInfo.blocks[0].compressedSize >= kLegacySizeFieldLength + 1)
    {
        // The size field is taken out of the block's length so that the decoder sees one unbroken
        // stream: a first block of 1000 stored bytes is listed as 992. ReadRaw and the size checks
        // add the 8 bytes back.
        m_SkipLength = true;
        m_BlockInfo.blocks[0].compressedSize -= kLegacySizeFieldLength;
    }
    return 0;
}

// Sizes that would make reads run past the file, allocate without bound or wrap around are
// refused at open.
int ArchiveStorageReader::ValidateLayout(uint64_t archiveOffset)
{
    const dynamic_array<ArchiveBlock>& blocks = m_BlockInfo.blocks;
    // One element more than there are blocks: the last holds the total. Blocks of 100 and 50 bytes
    // give 0, 100, 150.
    m_UncompressedStarts.resize_uninitialized(blocks.size() + 1);
    m_CompressedStarts.resize_uninitialized(blocks.size() + 1);
    m_UncompressedStarts[0] = 0;
    m_CompressedStarts[0] = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const ArchiveBlock& block = blocks[i];
        bool compressed = block.CompressionType() != kCompressionNone;
        // A stored block is read at the same offset it has uncompressed, which works only if both
        // sizes agree.
        if (!block.IsStreamed() && !compressed && block.compressedSize != block.uncompressedSize)
            return -1;
        if (!block.IsStreamed() && compressed && block.uncompressedSize > kMaxWholeBlockSize)
            return -1;
        // LZ4 cannot expand a block more than 255 times; a larger claim is not an LZ4 block.
        bool lz4 = block.CompressionType() == kCompressionLz4 || block.CompressionType() == kCompressionLz4HC;
        // Equal sizes are exempt because such a block is read as it is. Otherwise 100 compressed
        // bytes may claim at most 100 * 255 + 16 = 25516. The product is taken in 64 bits, as 32
        // could wrap.
        if (lz4 && block.compressedSize != block.uncompressedSize
            && block.uncompressedSize > uint64_t(block.compressedSize) * 255 + 16)
            return -1;
        if (block.compressedSize > block.uncompressedSize && !compressed)
            return -1;
        m_UncompressedStarts[i + 1] = m_UncompressedStarts[i] + block.uncompressedSize;
        m_CompressedStarts[i + 1] = m_CompressedStarts[i] + block.compressedSize;
    }
    uint64_t fileSize = m_File.Size();
    if (m_SourceGrowing)
    {
        uint64_t announced = m_Header.totalSize;
        // The file is still short, so the announced end stands in for its size. With no announced
        // size, or one that would wrap when the offset is added, there is no limit to check
        // against.
        fileSize = announced != 0 && announced <= UINT64_MAX - archiveOffset ? archiveOffset + announced : UINT64_MAX;
    }
    uint64_t stored = m_CompressedStarts.back() + (m_SkipLength ? kLegacySizeFieldLength : 0);
    // Written as a subtraction after the first test, so neither side can wrap however large the
    // stored total is.
    if (m_DataStart > fileSize || stored > fileSize - m_DataStart)
        return -1;
    uint64_t streamSize = m_UncompressedStarts.back();
    for (const ArchiveNode& node : m_Nodes)
    {
        // Rules out a wrapping sum before the next test adds the two.
        if (node.offset > UINT64_MAX - node.size)
            return -1;
        // An archive without blocks still lists its nodes; it just cannot read them.
        if (!blocks.empty() && node.offset + node.size > streamSize)
            return -1;
    }
    return 0;
}

// Opens are counted: only the first one opens the file, and each success needs a Close of its own.
bool ArchiveStorageReader::Open()
{
    Mutex::ScopedLock lock(m_FileMutex);
    if (m_OpenCount == 0 && !m_File.Open(m_Entry, kFileOpenRead))
    {
        m_File.Close();
        ARCHIVE_READER_ERROR("Unable to open archive file: %s", m_Entry.Path());
        return false;
    }
    ++m_OpenCount;
    return true;
}

void ArchiveStorageReader::Close()
{
    // The worker's read takes the file mutex: it must end before the file closes.
    DrainPrefetch();
    // The cache mutex is taken before the file mutex; keep to this order wherever both are needed,
    // or two threads can block each other.
    Mutex::ScopedLock cacheLock(m_CacheMutex);
    Mutex::ScopedLock lock(m_FileMutex);
    // A Close without a matching Open changes nothing.
    if (m_OpenCount <= 0)
        return;
    if (--m_OpenCount == 0)
    {
        m_File.Close();
        FreeCache();
    }
}

void ArchiveStorageReader::FreeCache()
{
    for (BlockCacheEntry* entry : m_Cache)
    {
        // Assigning no block destroys the stream state, which has to happen while the entry still
        // knows its old block.
        AssignCacheEntry(*entry, BlockCacheEntry::kNoBlock);
        DeleteFileObject(entry, kMemFile);
    }
    m_Cache.clear();
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveBlock& block : m_BlockInfo.blocks)
    {
        if (block.IsStreamed() && block.CompressionType() != kCompressionNone)
            return true;
    }
    return false;
}

// An index past the end, as kNoBlock is for an unassigned entry, counts as not streamed;
// AssignCacheEntry relies on that.
bool ArchiveStorageReader::IsStreamedBlock(uint32_t block) const
{
    return block < m_BlockInfo.blocks.size() && m_BlockInfo.blocks[block].IsStreamed();
}

// Creates each decompressor on first use and shares it between threads until the reader is
// destroyed. It is also called with m_CacheMutex already held, through AssignCacheEntry, so that
// mutex has to be recursive.
IDecompressor* ArchiveStorageReader::DecompressorFor(uint32_t type)
{
    if (type >= kDecompressorSlots)
        return nullptr;
    Mutex::ScopedLock lock(m_CacheMutex);
    if (m_Decompressors[type] == nullptr)
        m_Decompressors[type] = CreateDecompressor(type, kMemFile);
    return m_Decompressors[type];
}

// Fails for a position at or past the end. Otherwise it may succeed with fewer bytes than asked
// for, even 0 while a growing file lacks input, so callers have to look at bytesRead.
bool ArchiveStorageReader::Read(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    const dynamic_array<ArchiveBlock>& blocks = m_BlockInfo.blocks;
    if (blocks.empty() || position >= m_UncompressedStarts.back())
        return false;
    // The last block whose start is at or before the position.
    auto after = std::upper_bound(m_UncompressedStarts.begin(), m_UncompressedStarts.end() - 1, position);
    // With starts 0, 100, 150 and position 120 the search over 0 and 100 runs to its end at index
    // 2, giving block 1 and offset 20. An empty block is passed over: with starts 0, 0, 100,
    // position 0 lands in block 1.
    uint32_t block = static_cast<uint32_t>(after - m_UncompressedStarts.begin() - 1);

    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    // The counters below are 32 bits wide, so a larger request is cut here and the caller sees a
    // short read.
    uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFF));
    uint32_t offset = static_cast<uint32_t>(position - m_UncompressedStarts[block]);
    // Only the first block is entered in the middle; those after it are read from their start.
    for (; total < wanted && block < blocks.size(); ++block, offset = 0)
    {
        uint32_t length = std::min(wanted - total, blocks[block].uncompressedSize - offset);
        uint32_t read = 0;
        if (!ReadFromBlock(block, offset, length, out + total, read))
            return false;
        total += read;
        if (read == 0)
            break;
    }
    // The directory of a web archive travels in the data, so what was just read is examined until
    // it has been found.
    if (total > 0 && !m_DirectoryKnown)
        DiscoverLegacyDirectory(position, out, total);
    bytesRead = total;
    return true;
}

// Takes the cheapest of three routes: straight from the file, decoded into the caller's buffer, or
// copied out of a cache entry. True with read at 0 means the input is not there yet.
bool ArchiveStorageReader::ReadFromBlock(
    uint32_t block, uint32_t offset, uint32_t length, uint8_t* buffer, uint32_t& read)
{
    read = 0;
    const ArchiveBlock& record = m_BlockInfo.blocks[block];
    // Stored blocks never go through the cache; neither does a whole block that did not shrink.
    if (record.CompressionType() == kCompressionNone
        || (!record.IsStreamed() && record.compressedSize == record.uncompressedSize))
    {
        uint64_t got = 0;
        bool ok = ReadRaw(m_CompressedStarts[block] + offset, length, buffer, got);
        read = static_cast<uint32_t>(got);
        return ok;
    }
    if (!record.IsStreamed() && offset == 0 && length == record.uncompressedSize && !IsBlockCached(block))
        return DecodeBlockInto(block, buffer, read);
    int status = kDecoded;
    BlockCacheEntry* entry = LoadBlock(block, offset, status);
    // No entry but a non-negative status means a whole block whose stored bytes are still missing.
    if (entry == nullptr)
        return status >= 0;
    uint64_t position = offset;
    uint64_t end = uint64_t(offset) + length;
    while (position < end)
    {
        // Copies the part of the range that the window covers. A window of bytes 100 to 199 and a
        // read of 150 to 249 gives 50 bytes here, then the next window is needed.
        if (position >= entry->windowOffset && position < entry->WindowEnd())
        {
            uint64_t count = std::min(end, entry->WindowEnd()) - position;
            memcpy(buffer + read, entry->data.data() + (position - entry->windowOffset), count);
            read += static_cast<uint32_t>(count);
            position += count;
            continue;
        }
        // A whole block is covered by its single window, so there is no further one to decode.
        if (!record.IsStreamed())
            break;
        status = DecodeNextWindow(*entry);
        // An empty window marks the end of the block. One cut short by missing input stays in the
        // entry, where a following read can find it.
        if (status != kDecoded || entry->data.empty())
            break;
    }
    ReleaseCacheEntry(*entry);
    return status >= 0;
}

// A file that is still growing holds only what has arrived; nothing is sized for stored bytes
// that are not there, whatever the block info claims.
bool ArchiveStorageReader::HasStoredBytes(uint64_t offset, uint64_t length)
{
    // For a complete file ValidateLayout has already compared the stored sizes with the file's
    // length.
    if (!m_SourceGrowing)
        return true;
    Mutex::ScopedLock lock(m_FileMutex);
    // Counts in the skipped field, because every block but the start of the first lies behind it
    // in the file.
    uint64_t end = m_DataStart + offset + length + (m_SkipLength ? kLegacySizeFieldLength : 0);
    return end <= m_File.Size();
}

// Offsets here leave out the skipped size field. Fewer bytes than asked for is a success; only a
// failing read returns false.
bool ArchiveStorageReader::ReadRaw(uint64_t offset, uint64_t length, uint8_t* buffer, uint64_t& read)
{
    read = 0;
    // Held across both reads, since readers and the prefetch job share the one file object.
    Mutex::ScopedLock lock(m_FileMutex);
    if (m_SkipLength && offset <= 4)
    {
        // The 5 properties bytes come first; the 8-byte size field after them is skipped.
        uint64_t head = std::min<uint64_t>(length, 5 - offset);
        uint64_t got = 0;
        if (!m_File.ReadAt(m_DataStart + offset, head, buffer, got))
            return false;
        read += got;
        if (got < head)
            return true;
        offset += head;
        length -= head;
        buffer += head;
    }
    // Past the properties, offset 5 becomes 13. A read of 100 bytes from offset 0 thus takes 5
    // bytes at the data start and 95 from 13 bytes after it.
    if (m_SkipLength)
        offset += kLegacySizeFieldLength;
    if (length == 0)
        return true;
    uint64_t got = 0;
    if (!m_File.ReadAt(m_DataStart + offset, length, buffer, got))
        return false;
    read += got;
    return true;
}

// Under the cache mutex. A filled non-streamed entry is shared: wait for its filler, then copy
// alongside other readers. A streamed entry serves one reader whose position is not before its
// window: decoding only goes forward, and going forward from a later window beats restarting.
BlockCacheEntry* ArchiveStorageReader::FindCachedBlockLocked(uint32_t block, uint32_t offset)
{
    bool streamed = IsStreamedBlock(block);
    for (BlockCacheEntry* entry : m_Cache)
    {
        if (entry->blockIndex != block)
            continue;
        if (!streamed)
        {
            // Counted before the mutex is let go below, so that LoadBlock cannot pick the entry as
            // a victim during the wait.
            entry->readers.fetch_add(1);
            while (entry->lock.load() != 0)
            {
                // The filler needs this mutex to clear a failed entry, so waiting with it held
                // would never end. It must be held exactly once here for the unlock to let others
                // in.
                m_CacheMutex.Unlock();
                Thread::Sleep(0.01);
                m_CacheMutex.Lock();
            }
            // The filler failed and cleared the entry. The search is not resumed, as m_Cache may
            // have grown meanwhile; the caller decodes the block itself.
            if (entry->blockIndex != block)
            {
                entry->readers.fetch_sub(1);
                return nullptr;
            }
            entry->useStamp = ++m_UseCounter;
            return entry;
        }
        // Another reader is working with this stream, but a second entry may hold the same block
        // at another position.
        if (!entry->TryLock())
            continue;
        // A read at offset 70000 can use a window that starts at 65536 but not one at 131072. The
        // entry lock stays held on return and ReleaseCacheEntry gives it up.
        if (entry->windowOffset != BlockCacheEntry::kNoBlock && offset >= entry->windowOffset)
        {
            entry->readers.fetch_add(1);
            entry->useStamp = ++m_UseCounter;
            return entry;
        }
        entry->Unlock();
    }
    return nullptr;
}

// Finds the block in the cache or decodes it into the least recently used free entry (a new
// entry only when every entry is busy). Finding and claiming happen under one hold of the cache
// mutex, so two threads that miss together still decode a block once.
BlockCacheEntry* ArchiveStorageReader::LoadBlock(uint32_t block, uint32_t offset, int& status)
{
    status = kDecoded;
    bool streamed = IsStreamedBlock(block);
    BlockCacheEntry* entry = nullptr;
    {
        Mutex::ScopedLock lock(m_CacheMutex);
        if (BlockCacheEntry* found = FindCachedBlockLocked(block, offset))
            return found;
        BlockCacheEntry* victim = nullptr;
        for (BlockCacheEntry* candidate : m_Cache)
        {
            // Entries being read or filled are passed over, as their data must not change under
            // another thread.
            if (candidate->readers.load() != 0 || !candidate->TryLock())
                continue;
            if (candidate->readers.load() != 0)
            {
                candidate->Unlock();
                continue;
            }
            if (victim == nullptr || candidate->useStamp < victim->useStamp)
            {
                // Only the best candidate so far stays locked; the one it replaces becomes usable
                // again.
                if (victim != nullptr)
                    victim->Unlock();
                victim = candidate;
            }
            else
            {
                candidate->Unlock();
            }
        }
        if (victim == nullptr)
        {
            victim = NewFileObject<BlockCacheEntry>(kMemFile);
            // Entries are freed only together in FreeCache, so the cache grows to as many as were
            // busy at the same time.
            m_Cache.push_back(victim);
        }
        entry = victim;
        // The entry carries its new block number before the mutex is released, so another thread
        // wanting the block waits for it instead of decoding its own copy.
        AssignCacheEntry(*entry, block);
        entry->readers.store(1);
    }
    // Decoding runs without the cache mutex, so other blocks can be served meanwhile; the entry's
    // own lock keeps it to this thread.
    status = streamed ? DecodeNextWindow(*entry) : DecodeWholeBlock(*entry);
    // A whole block without all its input is of no use and is given up. A streamed entry is kept,
    // because its stream state and input position are needed to carry on.
    if (status < 0 || (status == kNothingMore && !streamed))
    {
        Mutex::ScopedLock lock(m_CacheMutex);
        // Cleared before the unlock, so that threads waiting on the entry see that it no longer
        // holds their block.
        AssignCacheEntry(*entry, BlockCacheEntry::kNoBlock);
        entry->readers.fetch_sub(1);
        entry->Unlock();
        return nullptr;
    }
    // From here the reader count alone protects a whole block, letting several threads copy from
    // it. A streamed entry stays locked, since its reader may advance it.
    if (!streamed)
        entry->Unlock();
    return entry;
}

void ArchiveStorageReader::AssignCacheEntry(BlockCacheEntry& entry, uint32_t block)
{
    // Read before blockIndex is overwritten: the old stream state must go back to the decompressor
    // of its own type.
    uint32_t oldType = entry.blockIndex < m_BlockInfo.blocks.size()
        ? m_BlockInfo.blocks[entry.blockIndex].CompressionType()
        : kCompressionNone;
    bool newStreamed = IsStreamedBlock(block);
    uint32_t newType = block < m_BlockInfo.blocks.size() ? m_BlockInfo.blocks[block].CompressionType() : 0;
    // Between two streamed blocks of the same type the state is kept and handed to
    // CreateStreamState below.
    if (entry.streamState != nullptr && (!newStreamed || newType != oldType))
    {
        if (IDecompressor* old = DecompressorFor(oldType))
            old->DestroyStreamState(entry.streamState);
        entry.streamState = nullptr;
    }
    entry.blockIndex = block;
    // Window at 0 with no data: the first DecodeNextWindow adds a length of 0 and so begins at the
    // start of the block.
    entry.windowOffset = 0;
    entry.data.clear();
    if (newStreamed && newType != kCompressionNone)
    {
        if (IDecompressor* decompressor = DecompressorFor(newType))
        {
            if (!decompressor->CreateStreamState(entry.streamState))
                entry.streamState = nullptr;
        }
    }
    entry.input.clear();
    entry.inputPosition = 0;
    entry.inputRead = 0;
    entry.useStamp = ++m_UseCounter;
}

// Stamps come from the use counter, so the victim is the entry released least recently.
void ArchiveStorageReader::ReleaseCacheEntry(BlockCacheEntry& entry)
{
    Mutex::ScopedLock lock(m_CacheMutex);
    entry.useStamp = ++m_UseCounter;
    entry.readers.fetch_sub(1);
    // Only streamed entries are still locked at this point; whole ones were unlocked as soon as
    // they were filled.
    if (IsStreamedBlock(entry.blockIndex))
        entry.Unlock();
}

// Also true for a block that is still being filled. The answer can be out of date once the mutex
// is released, which costs at most another decode.
bool ArchiveStorageReader::IsBlockCached(uint32_t block)
{
    Mutex::ScopedLock lock(m_CacheMutex);
    for (const BlockCacheEntry* entry : m_Cache)
    {
        if (entry->blockIndex == block)
            return true;
    }
    return false;
}

// A read that wants a whole compressed block decodes it straight into the caller's buffer: the
// cache would only add a copy. A block that is cached already is taken from the cache.
bool ArchiveStorageReader::DecodeBlockInto(uint32_t block, uint8_t* buffer, uint32_t& read)
{
    read = 0;
    const ArchiveBlock& record = m_BlockInfo.blocks[block];
    IDecompressor* decompressor = DecompressorFor(record.CompressionType());
    if (decompressor == nullptr)
        return false;
    if (!HasStoredBytes(m_CompressedStarts[block], record.compressedSize))
        return true; // not there yet
    // One buffer per thread, kept between calls to save allocations. It may change places with the
    // prefetch buffer.
    thread_local dynamic_array<uint8_t> input(kMemFile);
    if (!TakePrefetchedBlock(block, input))
    {
        input.resize_uninitialized(record.compressedSize);
        uint64_t got = 0;
        if (!ReadRaw(m_CompressedStarts[block], record.compressedSize, input.data(), got))
            return false;
        if (got != record.compressedSize)
            return true; // not there yet
    }
    // Started before the decoding so that the next block's read runs alongside it.
    StartPrefetch(block + 1);
    size_t sourceLength = input.size();
    size_t produced = record.uncompressedSize;
    // Output of any other length counts as a failure, even if the decoder is content; read then
    // stays 0.
    if (!decompressor->Decompress(input.data(), sourceLength, buffer, produced) || produced != record.uncompressedSize)
        return false;
    m_DecodeCount.fetch_add(1, std::memory_order_relaxed);
    read = record.uncompressedSize;
    return true;
}

// A prefetch that failed or came up short is dropped: the caller's own read then meets (and
// reports) whatever the worker met.
bool ArchiveStorageReader::TakePrefetchedBlock(uint32_t block, dynamic_array<uint8_t>& input)
{
    Mutex::ScopedLock lock(m_PrefetchMutex);
    // A prefetch of some other block stays in the slot, and no new one starts until that block is
    // asked for or DrainPrefetch clears it.
    if (m_PrefetchBlock != block)
        return false;
    // Waiting with the mutex held is possible because the job does not take it.
    WaitForJobHandle(m_PrefetchJob);
    if (m_PrefetchBlock != block)
        return false;
    bool taken = m_PrefetchOk && m_PrefetchGot == m_BlockInfo.blocks[block].compressedSize;
    // Swapping hands the bytes over without a copy and leaves the caller's old buffer for the next
    // prefetch.
    if (taken)
        input.swap(m_PrefetchBytes);
    m_PrefetchBlock = BlockCacheEntry::kNoBlock;
    return taken;
}

// Only whole compressed blocks of a complete device file are read ahead (the kernel's copy is
// what overlaps the decoding), one at a time, and only when the engine's workers run.
void ArchiveStorageReader::StartPrefetch(uint32_t block)
{
    // The caller passes block + 1, so after the last block the index is one past the end and
    // nothing is started.
    if (m_SourceGrowing || block >= m_BlockInfo.blocks.size() || GetJobQueue() == nullptr
        || dynamic_cast<LocalFileSystemHandler*>(m_File.GetEntry().GetAccessorHandler()) == nullptr)
        return;
    const ArchiveBlock& record = m_BlockInfo.blocks[block];
    // Stored and streamed blocks do not go through DecodeBlockInto, the only taker of prefetched
    // bytes.
    if (record.CompressionType() == kCompressionNone || record.IsStreamed()
        || record.compressedSize == record.uncompressedSize || DecompressorFor(record.CompressionType()) == nullptr)
        return;
    Mutex::ScopedLock lock(m_PrefetchMutex);
    if (m_PrefetchBlock != BlockCacheEntry::kNoBlock)
        return;
    WaitForJobHandle(m_PrefetchJob);
    // Everything the job reads is set up before it is scheduled, as it looks at these members
    // without a lock.
    m_PrefetchBlock = block;
    m_PrefetchOk = false;
    m_PrefetchGot = 0;
    m_PrefetchBytes.resize_uninitialized(record.compressedSize);
    ScheduleJob(m_PrefetchJob, &ArchiveStorageReader::PrefetchJob, this);
}

// Runs on a job thread and must not take m_PrefetchMutex: TakePrefetchedBlock and DrainPrefetch
// hold it while they wait for this job. They look at the results only after that wait.
void ArchiveStorageReader::PrefetchJob(void* userData)
{
    ArchiveStorageReader* reader = static_cast<ArchiveStorageReader*>(userData);
    uint32_t block = reader->m_PrefetchBlock;
    uint64_t got = 0;
    bool ok = reader->ReadRaw(reader->m_CompressedStarts[block], reader->m_PrefetchBytes.size(),
        reader->m_PrefetchBytes.data(), got);
    reader->m_PrefetchOk = ok;
    reader->m_PrefetchGot = got;
}

void ArchiveStorageReader::DrainPrefetch()
{
    // Holding the mutex keeps another thread from starting a new prefetch between the wait and the
    // clearing of the slot.
    Mutex::ScopedLock lock(m_PrefetchMutex);
    WaitForJobHandle(m_PrefetchJob);
    m_PrefetchBlock = BlockCacheEntry::kNoBlock;
}

// Fills the entry with the complete block. The caller has the entry locked, so its buffers can be
// written without the cache mutex.
int ArchiveStorageReader::DecodeWholeBlock(BlockCacheEntry& entry)
{
    const ArchiveBlock& block = m_BlockInfo.blocks[entry.blockIndex];
    uint64_t start = m_CompressedStarts[entry.blockIndex];
    entry.windowOffset = 0;
    if (!HasStoredBytes(start, block.compressedSize))
        return kNothingMore;
    entry.data.resize_uninitialized(block.uncompressedSize);
    uint64_t read = 0;
    if (block.compressedSize == block.uncompressedSize)
    {
        if (!ReadRaw(start, block.compressedSize, entry.data.data(), read))
            return kReadFailed;
        return read == block.compressedSize ? kDecoded : kNothingMore;
    }
    IDecompressor* decompressor = DecompressorFor(block.CompressionType());
    if (decompressor == nullptr)
        return kDecoderFailed;
    entry.input.resize_uninitialized(block.compressedSize);
    if (!ReadRaw(start, block.compressedSize, entry.input.data(), read))
        return kReadFailed;
    // The file ended early; LoadBlock gives the entry up and a later read starts the block afresh.
    if (read != block.compressedSize)
        return kNothingMore;
    size_t sourceLength = entry.input.size();
    size_t produced = entry.data.size();
    if (!decompressor->Decompress(entry.input.data(), sourceLength, entry.data.data(), produced)
        || produced != block.uncompressedSize)
        return kDecoderFailed;
    m_DecodeCount.fetch_add(1, std::memory_order_relaxed);
    return kDecoded;
}

// Moves a streamed entry on to the window after its current one. Input position, input read and
// stream state all live in the entry, so decoding continues where the last call stopped, even if
// that was in the middle of a window.
int ArchiveStorageReader::DecodeNextWindow(BlockCacheEntry& entry)
{
    const ArchiveBlock& block = m_BlockInfo.blocks[entry.blockIndex];
    uint64_t start = m_CompressedStarts[entry.blockIndex];
    uint32_t uncompressed = block.uncompressedSize;
    uint32_t compressed = block.compressedSize;
    // The last window's actual length counts: if it was cut short after 100 bytes at offset 0, the
    // next one starts at 100.
    entry.windowOffset += static_cast<uint32_t>(entry.data.size());
    uint32_t window = std::min(uncompressed - entry.windowOffset, kWindowSize);
    entry.data.resize_uninitialized(window);
    // The end of the block is reported as decoded with empty data, which ReadFromBlock takes as
    // its sign to stop.
    if (window == 0)
        return kDecoded;
    IDecompressor* decompressor = DecompressorFor(block.CompressionType());
    if (decompressor == nullptr || entry.streamState == nullptr)
        return kDecoderFailed;

    uint32_t filled = 0;
    int status = kDecoded;
    while (filled < window)
    {
        // New input is fetched only once the old is used up, since the refill overwrites the
        // buffer.
        if (entry.inputPosition >= entry.input.size() && entry.inputRead < compressed)
        {
            uint32_t chunk = std::min(compressed - entry.inputRead, kWindowSize);
            entry.input.resize_uninitialized(chunk);
            uint64_t read = 0;
            if (!ReadRaw(start + entry.inputRead, chunk, entry.input.data(), read))
            {
                status = kReadFailed;
                break;
            }
            // A growing file may give less than the chunk; only what came is counted, so the next
            // refill starts at the first missing byte.
            entry.input.resize_uninitialized(static_cast<size_t>(read));
            entry.inputPosition = 0;
            entry.inputRead += static_cast<uint32_t>(read);
        }
        // Tells the decoder that no input will follow and that this window completes the block. It
        // is still called with no input left then, as it may hold output back.
        bool last = entry.inputRead == compressed && entry.windowOffset + window == uncompressed;
        size_t available = entry.input.size() - entry.inputPosition;
        if (available == 0 && !last)
        {
            status = kNothingMore;
            break;
        }
        // Both lengths go in as limits and come back as the bytes consumed and produced.
        size_t sourceLength = available;
        size_t produced = window - filled;
        if (!decompressor->DecompressStream(entry.streamState, entry.input.data() + entry.inputPosition, sourceLength,
                entry.data.data() + filled, produced, last))
        {
            status = kDecoderFailed;
            break;
        }
        // Without progress on either side the loop would run forever.
        if (sourceLength == 0 && produced == 0)
        {
            status = kNothingMore;
            break;
        }
        entry.inputPosition += static_cast<uint32_t>(sourceLength);
        filled += static_cast<uint32_t>(produced);
    }
    // Keeps just the decoded part, so WindowEnd does not cover bytes that were never written.
    entry.data.resize_uninitialized(filled);
    if (filled > 0)
        m_DecodeCount.fetch_add(1, std::memory_order_relaxed);
    return status;
}

// A legacy "RadirWeb" directory sits inside the compressed stream: it is parsed from the first
// bytes read at position 0, collecting later reads until it parses.
void ArchiveStorageReader::DiscoverLegacyDirectory(uint64_t position, const uint8_t* bytes, uint64_t count)
{
    Mutex::ScopedLock lock(m_CacheMutex);
    // Asked again under the mutex, as another thread may have found the directory since Read
    // looked.
    if (m_DirectoryKnown)
        return;
    // The first read often holds the whole directory, so it is tried on the caller's bytes before
    // anything is copied.
    if (position == 0 && m_LegacyDirectoryCollector == nullptr)
    {
        FileAccessor file;
        dynamic_array<ArchiveNode> nodes(kMemFile);
        if (file.Open(CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, const_cast<uint8_t*>(bytes), count, false),
                kFileOpenRead)
            && ReadArchiveDirectory(file, m_Header, nodes) == 0)
        {
            m_Nodes.swap(nodes);
            m_DirectoryKnown = true;
            return;
        }
    }
    if (m_LegacyDirectoryCollector == nullptr)
    {
        MultiBlocksMemoryFileData* data
            = NewFileObject<MultiBlocksMemoryFileData>(kMemFile, kMemFile, kLegacyCollectorBlockSize);
        m_LegacyDirectoryCollector = NewFileObject<MemoryFile>(kMemFile, kMemFile, data, kFileOpenReadWrite);
        data->Release(kMemFile);
    }
    uint64_t written = 0;
    // Bytes from a position already collected are ignored. With 8192 bytes held, a read at 0 adds
    // nothing, while one at 8192 extends the collection.
    if (position < m_LegacyDirectoryCollector->Size()
        || !m_LegacyDirectoryCollector->WriteAt(position, count, bytes, written))
        return;
    FileAccessor file;
    // A fresh list for each attempt, so a parse that fails halfway leaves m_Nodes untouched.
    dynamic_array<ArchiveNode> nodes(kMemFile);
    if (file.Open(MakeFileEntryForIFile(kMemFile, m_LegacyDirectoryCollector, false), kFileOpenRead)
        && ReadArchiveDirectory(file, m_Header, nodes) == 0)
    {
        // Closed before the collector it reads from is deleted.
        file.Close();
        m_Nodes.swap(nodes);
        // Set after the nodes are in place, because callers take the flag as leave to use them.
        m_DirectoryKnown = true;
        DeleteFileObject(m_LegacyDirectoryCollector, kMemFile);
        m_LegacyDirectoryCollector = nullptr;
    }
}
