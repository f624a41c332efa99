#pragma once

#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/Archive/ArchiveHeader.h"

#include <atomic>
#include <cstdint>

class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;
struct ArchiveNode;

// Told when the incoming archive's header and directory are known; false aborts the conversion.
class IArchiveStorageConverterListener
{
public:
    virtual bool OnHeaderParsed(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    virtual bool OnDirectoryParsed(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;

protected:
    ~IArchiveStorageConverterListener() = default;
};

// Turns an archive that arrives in pieces of any size into an archive file that can be read at
// random: an archive whose blocks already allow that is copied byte for byte; anything else
// (a legacy "RadirWeb" stream, LZMA or streamed blocks) is decoded and written anew with the
// same nodes. The received bytes wait in a ring buffer until processing has passed them.
//
// Threads: Feed from one thread; with `threaded`, processing runs on the converter's worker,
// which sleeps on the semaphore while input is missing. Finish and Destroy join the worker
// before touching the outputs.
class ArchiveStorageConverter
{
public:
    static constexpr uint64_t kRingBlockSize = 65536;
    static constexpr uint64_t kSignatureBytes = 13; // "RadirArchive" and its NUL
    static constexpr uint64_t kCopyStep = 32768;

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // 0 accepted (inline: all processed), 1 more input needed (inline), -1 failure.
    int Feed(const void* bytes, uint64_t length);
    // 0 everything available processed and nothing remains, 1 more input needed, -1 failure.
    int Process();
    // From OnHeaderParsed: the output file, compression type (0 none, 2 LZ4) and block size.
    bool OpenOutput(const char* path, uint32_t compressionType, uint32_t blockSize);
    // Completes the output; `crc` is the CRC-32 of the uncompressed data of a rewritten archive,
    // 0 for a copy. False while input is missing or after any failure.
    bool Finish(uint32_t& crc);
    void Destroy();
    void SetThreadPriority(ThreadPriority priority);

    const dynamic_array<ArchiveNode>* GetDirectory() const;
    uint64_t GetArchiveSize() const;
    uint64_t GetRequiredCacheSize() const;
    float GetProgress() const;
    bool NeedsConversion(uint32_t compressionType) const;

private:
    static void* ThreadMain(void* converter);
    int ParseHeader();
    int CopyRaw();
    int Convert();
    void StopWorker();

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_RingBuffer;
    std::atomic<uint64_t> m_BytesReceived;
    uint64_t m_ReleasedPosition;
    MemoryFile* m_InputFile;
    ArchiveStorageReader* m_Reader;
    uint64_t m_RequiredPrefix;
    std::atomic<uint64_t> m_Processed;
    std::atomic<uint64_t> m_End;
    ArchiveHeader m_Header;
    std::atomic<bool> m_HeaderParsed;
    bool m_DirectoryReported;
    FileAccessor* m_RawOutput;
    ArchiveWriter* m_Writer;
    dynamic_array<uint8_t> m_WorkBuffer;
    uint32_t m_BlockSize;
    Thread m_Worker;
    std::atomic<bool> m_NoWait;
    DispatchSemaphore m_Semaphore;
    bool m_Threaded;
    std::atomic<bool> m_Failed;
    bool m_ThrottleLifted; // worker only
};
