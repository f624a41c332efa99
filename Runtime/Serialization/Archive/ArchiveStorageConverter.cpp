/*
 * Takes an archive in pieces through Feed and writes it out as an archive file, either byte for
 * byte or decoded and rewritten. Feed puts the bytes into the ring; Process, run inline or on the
 * worker, parses the header, tells the listener, then hands over to CopyRaw or Convert, which
 * release ring space as they advance. The listener has to call OpenOutput during OnHeaderParsed,
 * or Process fails for want of an output. m_BytesReceived, m_HeaderParsed and m_Failed are atomics
 * because feeder and worker share them. Finish joins the worker, processes what is left and
 * completes the output.
 */
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Archive/CompressionType.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/FileTypes.h"
#include "Runtime/Serialization/Files/IFileAdapter.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/RingBufferMemoryFileData.h"

#include <algorithm>

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener)
    , m_RingBuffer(NewFileObject<RingBufferMemoryFileData>(kMemFile, kMemFile, kRingBlockSize))
    , m_BytesReceived(0)
    , m_ReleasedPosition(0)
    , m_InputFile(nullptr)
    , m_Reader(nullptr)
    , m_RequiredPrefix(0)
    , m_Processed(0)
    , m_End(0)
    , m_HeaderParsed(false)
    , m_DirectoryReported(false)
    , m_RawOutput(nullptr)
    , m_Writer(nullptr)
    , m_WorkBuffer(kMemFile)
    , m_BlockSize(0)
    , m_NoWait(false)
    , m_Threaded(threaded)
    , m_Failed(false)
    , m_ThrottleLifted(false)
{
    m_InputFile = NewFileObject<MemoryFile>(kMemFile, kMemFile, m_RingBuffer, kFileOpenRead);
    // The input file holds the contents from here on.
    m_RingBuffer->Release(kMemFile);
    // The worker only gets its name here; the first threaded Feed starts it.
    m_Worker.SetName("ArchiveConverter");
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    Destroy();
}

int ArchiveStorageConverter::Feed(const void* bytes, uint64_t length)
{
    if (m_Threaded && m_Failed.load(std::memory_order_acquire))
        return -1;
    uint64_t at = m_BytesReceived.load(std::memory_order_relaxed);
    if (length > 0 && m_RingBuffer->Write(at, length, bytes) != length)
        return -1;
    // Published only after the bytes are in the ring: a worker that acquires the new count may
    // read everything below it.
    m_BytesReceived.store(at + length, std::memory_order_release);
    if (!m_Threaded)
        return Process();
    // Asked a second time because Write may have been waiting for room when the worker failed and
    // let it go.
    if (m_Failed.load(std::memory_order_acquire))
        return -1;
    // Once StopWorker has set m_NoWait no new worker is started, so later pieces are left for the
    // Process call in Finish.
    if (!m_Worker.IsRunning() && !m_NoWait.load(std::memory_order_acquire))
        m_Worker.Run(&ArchiveStorageConverter::ThreadMain, this);
    m_Semaphore.Signal();
    return 0;
}

void* ArchiveStorageConverter::ThreadMain(void* data)
{
    auto* self = static_cast<ArchiveStorageConverter*>(data);
    while (!self->m_Worker.IsQuitSignaled())
    {
        // Results 0 and 1 both lead to the wait below; only a negative one ends the worker for
        // good. Input left unread when the loop quits is picked up by Finish.
        int result = self->Process();
        if (result < 0)
        {
            // Set before the ring is unblocked, so that a feeder woken by the next two calls finds
            // the failure in its second check.
            self->m_Failed.store(true, std::memory_order_release);
            // A feeder waiting for room must not wait forever.
            self->m_RingBuffer->SetBlocking(false);
            self->m_RingBuffer->Release(UINT64_MAX);
            break;
        }
        // Sleep until the next feed, Finish or Destroy rather than spin while a download stalls.
        if (!self->m_NoWait.load(std::memory_order_acquire))
            self->m_Semaphore.Wait();
        else
            break;
    }
    return nullptr;
}

// Works in two stages across calls: the first learns how many leading bytes are needed, the second
// opens the reader once they have arrived. Returns 0 when parsed, 1 to be called again with more
// input, negative on failure.
int ArchiveStorageConverter::ParseHeader()
{
    uint64_t received = m_BytesReceived.load(std::memory_order_acquire);
    if (m_RequiredPrefix == 0)
    {
        if (received < kSignatureBytes)
            return 1;
        FileAccessor input;
        if (!input.Open(MakeFileEntryForIFile(kMemFile, m_InputFile, false), kFileOpenRead))
            return -1;
        ArchiveHeader header;
        ArchiveBlockInfo blockInfo;
        input.Seek(0, kFileSeekBegin);
        int result = ReadArchiveSignature(input, header);
        if (result == 0)
        {
            if (header.IsSignature(kArchiveWebSignatureText) || header.IsSignature(kArchiveRawSignature))
                result = ReadLegacyArchiveHeader(input, header, blockInfo);
            else
                result = ArchiveHeader::Read(input, header);
        }
        input.Close();
        if (result != 0)
            return result;
        // Keeping the prefix size lets later calls skip the first stage and just compare it with
        // the bytes received.
        m_Header = header;
        m_RequiredPrefix = header.GetRequiredPrefixSize();
    }
    if (m_RequiredPrefix == 0 || received < m_RequiredPrefix)
        return 1;

    m_InputFile->Seek(0, kFileSeekBegin);
    m_Reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    // Has to come before Initialize, which checks the block layout against the announced size
    // instead of the bytes present so far.
    m_Reader->SetSourceGrowing(true);
    int result = m_Reader->Initialize(MakeFileEntryForIFile(kMemFile, m_InputFile, false), 0);
    if (result != 0)
    {
        // The reader is dropped even when it merely lacks input; the next call builds a new one
        // and starts again from byte 0.
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
        return result;
    }
    m_Header = m_Reader->GetHeader();
    // Only noted, not yet released to the ring: a raw copy still has to read the archive from byte
    // 0, header included.
    m_ReleasedPosition = m_InputFile->Position();
    m_Processed.store(0, std::memory_order_release);
    m_End.store(m_Reader->GetUncompressedSize(), std::memory_order_release);
    // Stored last, so that a thread which sees the flag set also sees m_Header and m_End filled
    // in.
    m_HeaderParsed.store(true, std::memory_order_release);
    // Only a worker releases while the feeder writes: fed inline, a large piece would wait for a
    // release that can only come after it returns.
    m_RingBuffer->SetBlocking(m_Threaded);
    return 0;
}

int ArchiveStorageConverter::Process()
{
    if (!m_HeaderParsed.load(std::memory_order_acquire))
    {
        int result = ParseHeader();
        if (result != 0)
            return result;
        if (m_Listener != nullptr && !m_Listener->OnHeaderParsed(*this, *m_Reader))
            return -1;
    }
    // Archives with a plain directory get here with it already known. For a legacy web stream it
    // turns up while Convert reads, and is reported from there.
    if (!m_DirectoryReported && m_Reader->IsDirectoryKnown())
    {
        // Marked before the call, so the listener hears of the directory once even if it refuses.
        m_DirectoryReported = true;
        if (m_Listener != nullptr && !m_Listener->OnDirectoryParsed(*this, *m_Reader))
            return -1;
    }
    if (m_RawOutput != nullptr)
        return CopyRaw();
    if (m_Writer != nullptr)
        return Convert();
    return -1;
}

// Copies archive bytes, so positions here are file offsets and m_End is the total size. With
// 100000 bytes to copy the steps are 32768 three times and then 1696. m_Processed lets the next
// call resume where input ran out.
int ArchiveStorageConverter::CopyRaw()
{
    m_WorkBuffer.resize_uninitialized(kCopyStep);
    uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    const uint64_t end = m_End.load(std::memory_order_relaxed);
    while (processed < end)
    {
        uint64_t want = std::min<uint64_t>(end - processed, kCopyStep);
        uint64_t got = 0;
        if (!m_InputFile->ReadAt(processed, want, m_WorkBuffer.data(), got))
            return -1;
        if (got == 0)
            return 1;
        uint64_t written = 0;
        if (!m_RawOutput->Write(got, m_WorkBuffer.data(), written) || written != got)
            return -1;
        processed += got;
        m_Processed.store(processed, std::memory_order_release);
        m_ReleasedPosition = processed;
        // Released only after the write succeeded, since the feeder may reuse the room at once.
        m_RingBuffer->Release(m_ReleasedPosition);
    }
    return 0;
}

// Here positions count uncompressed bytes, while the ring is released by the input file's position
// in the compressed archive. A result of 1 leaves m_Processed at the next byte to decode.
int ArchiveStorageConverter::Convert()
{
    m_WorkBuffer.resize_uninitialized(m_BlockSize);
    uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    const uint64_t end = m_End.load(std::memory_order_relaxed);
    while (processed < end)
    {
        uint64_t want = std::min<uint64_t>(end - processed, m_BlockSize);
        uint64_t got = 0;
        if (!m_Reader->Read(processed, want, m_WorkBuffer.data(), got))
            return -1;
        // The read just done may have completed a directory that lies inside the compressed
        // stream; the listener learns of it before these bytes reach the writer.
        if (!m_DirectoryReported && m_Reader->IsDirectoryKnown())
        {
            m_DirectoryReported = true;
            if (m_Listener != nullptr && !m_Listener->OnDirectoryParsed(*this, *m_Reader))
                return -1;
        }
        if (got == 0)
        {
            // A whole block larger than the throttled ring can only arrive if the feeder writes
            // on past the limit; it is throttled again once the block is through.
            if (m_Threaded && m_RingBuffer->GetHeldBytes() > RingBufferMemoryFileData::kMaxBlocksAhead * kRingBlockSize)
            {
                m_ThrottleLifted = true;
                m_RingBuffer->SetBlocking(false);
            }
            return 1;
        }
        if (!m_Writer->AddData(m_WorkBuffer.data(), got))
            return -1;
        if (m_ThrottleLifted)
        {
            m_ThrottleLifted = false;
            m_RingBuffer->SetBlocking(true);
        }
        processed += got;
        m_Processed.store(processed, std::memory_order_release);
        // The maximum keeps the release position from moving backwards. Input the reader has taken
        // from a streamed block but not decoded yet sits in its own buffer, so the ring need not
        // keep it.
        m_ReleasedPosition = std::max(m_ReleasedPosition, m_InputFile->Position());
        m_RingBuffer->Release(m_ReleasedPosition);
    }
    return 0;
}

// Decides between copying and rewriting. A compressed streamed block forces a rewrite whatever the
// target.
bool ArchiveStorageConverter::NeedsConversion(uint32_t compressionType) const
{
    if (m_Reader == nullptr)
        return false;
    for (const ArchiveBlock& block : m_Reader->GetBlockInfo().blocks)
    {
        uint32_t type = block.CompressionType();
        if (type != 0 && block.IsStreamed())
            return true;
        // For an LZ4 target, blocks of type 0, 2 and 3 may stay, while type 1 or anything above 3
        // means a rewrite. For other targets each block has to match exactly: target 0 with one
        // block of type 2 is rewritten.
        if (compressionType == kCompressionLz4 ? (type == 1 || type > 3) : type != compressionType)
            return true;
    }
    return false;
}

bool ArchiveStorageConverter::OpenOutput(const char* path, uint32_t compressionType, uint32_t blockSize)
{
    // One output per converter, and only after ParseHeader has created the reader that the choice
    // depends on.
    if (m_RawOutput != nullptr || m_Writer != nullptr || m_Reader == nullptr)
        return false;
    if (NeedsConversion(compressionType))
    {
        // Needed even without compression, because Convert uses it as its read step and a step of
        // 0 would get nowhere.
        if (blockSize == 0)
            return false;
        m_BlockSize = blockSize;
        m_Writer = NewFileObject<ArchiveWriter>(kMemFile);
        bool ok = m_Writer->Open(path, false, false);
        if (ok)
        {
            ok = compressionType == 0 ? m_Writer->BeginStreamedBlock(0, 1)
                                      : m_Writer->BeginChunkedBlock(compressionType, 1, blockSize);
        }
        if (!ok)
        {
            // Clearing the pointer lets OpenOutput be tried again; without an output, Process
            // returns -1.
            DeleteFileObject(m_Writer, kMemFile);
            m_Writer = nullptr;
        }
        return ok;
    }
    m_RawOutput = NewFileObject<FileAccessor>(kMemFile);
    if (!m_RawOutput->Open(path, kFileOpenWrite))
    {
        DeleteFileObject(m_RawOutput, kMemFile);
        m_RawOutput = nullptr;
        RADIR_LOG_ERROR(FormatString("Unable to open archive file for writing: '%s'", path).c_str());
        return false;
    }
    // ParseHeader had put the uncompressed size here; a copy counts archive bytes instead, and
    // GetProgress follows this value.
    m_End.store(m_Header.totalSize, std::memory_order_release);
    return true;
}

void ArchiveStorageConverter::StopWorker()
{
    // Set before the signal: a worker that wakes up must see it, or it would go back to sleep and
    // the join would hang.
    m_NoWait.store(true, std::memory_order_release);
    m_Semaphore.Signal();
    m_Worker.WaitForExit(true);
}

bool ArchiveStorageConverter::Finish(uint32_t& crc)
{
    crc = 0;
    StopWorker();
    // With the worker gone, this thread handles whatever arrived after its last pass. A result of
    // 1 means that input is still missing, which counts as failure here.
    if (m_Failed.load(std::memory_order_acquire) || Process() != 0)
        return false;
    if (m_RawOutput != nullptr)
    {
        bool closed = m_RawOutput->Close();
        DeleteFileObject(m_RawOutput, kMemFile);
        m_RawOutput = nullptr;
        if (!closed)
        {
            RADIR_LOG_ERROR("Failed to close archive file after conversion");
            return false;
        }
        return true;
    }
    if (m_Writer == nullptr)
        return true;
    // Data may have been decoded to the end without the embedded directory ever parsing; then
    // there are no nodes to write.
    if (!m_Reader->IsDirectoryKnown())
        return false;
    // A node the writer refuses would leave a bundle without that file: the conversion fails.
    for (const ArchiveNode& node : m_Reader->GetNodes())
    {
        if (!m_Writer->AddNode(node.path.c_str(), node.flags, node.offset, node.size))
            return false;
    }
    return m_Writer->Finalize(crc);
}

// May be called more than once, as the destructor does after an explicit call, since each pointer
// is cleared. The reader goes before the input file it reads through. The converter's hold on the
// ring ends with that file, so no Feed may follow.
void ArchiveStorageConverter::Destroy()
{
    StopWorker();
    if (m_RawOutput != nullptr)
    {
        DeleteFileObject(m_RawOutput, kMemFile);
        m_RawOutput = nullptr;
    }
    if (m_Writer != nullptr)
    {
        DeleteFileObject(m_Writer, kMemFile);
        m_Writer = nullptr;
    }
    if (m_Reader != nullptr)
    {
        m_Reader->Close();
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
    }
    if (m_InputFile != nullptr)
    {
        m_InputFile->Close();
        DeleteFileObject(m_InputFile, kMemFile);
        m_InputFile = nullptr;
    }
}

void ArchiveStorageConverter::SetThreadPriority(ThreadPriority priority)
{
    m_Worker.SetPriority(priority);
}

// The result points into the reader and is valid only until Destroy.
const dynamic_array<ArchiveNode>* ArchiveStorageConverter::GetDirectory() const
{
    return m_Reader != nullptr && m_Reader->IsDirectoryKnown() ? &m_Reader->GetNodes() : nullptr;
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderParsed.load(std::memory_order_acquire) ? m_Header.totalSize : 0;
}

uint64_t ArchiveStorageConverter::GetRequiredCacheSize() const
{
    if (!m_HeaderParsed.load(std::memory_order_acquire) || m_Reader == nullptr)
        return 0;
    // Sums the data, the header, one record per block and, for the directory, 4 bytes plus a fixed
    // part and the path length per node.
    uint64_t directory = 4;
    for (const ArchiveNode& node : m_Reader->GetNodes())
        directory += kArchiveNodeRecordFixedSize + node.path.size();
    return m_End.load(std::memory_order_acquire) + m_Header.GetHeaderSize() + kArchiveBlockInfoFixedSize
        + kArchiveBlockRecordSize * m_Reader->GetBlockInfo().blocks.size() + directory;
}

float ArchiveStorageConverter::GetProgress() const
{
    uint64_t end = m_End.load(std::memory_order_acquire);
    // Also keeps the division below from meeting an end of 0. With 50000 of 200000 done the result
    // is 0.25.
    if (!m_HeaderParsed.load(std::memory_order_acquire) || end == 0)
        return 0.0f;
    return float(double(m_Processed.load(std::memory_order_acquire)) / double(end));
}
