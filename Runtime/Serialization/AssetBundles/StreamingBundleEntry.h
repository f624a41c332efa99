#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <atomic>
#include <cstdint>

class AssetBundle;
class AssetBundleLoadFromStreamAsyncOperation;

// The links of the registry's list; its head node is a bare link. Null when not listed.
struct StreamingBundleLink
{
    StreamingBundleLink* previous = nullptr;
    StreamingBundleLink* next = nullptr;
};

// Joins a download that carries an asset bundle to the stream operation that decodes it while it
// arrives. Every live entry sits in one process-wide registry (StreamingBundleRegistry): the
// download thread feeds it, and the main thread marks finished entries once per frame
// (UpdateStreamingBundles), so a download reports completion only at a frame boundary.
//
// Threads: FeedData on the download thread; Integrate, the queries and WaitUntilDone on the main
// thread. The registry's recursive mutex guards the list links and the reference count; the flags
// are written by one thread and read by the other.
class StreamingBundleEntry : public StreamingBundleLink
{
public:
    // Starts with no reference: the download retains it. Listed at the end of the registry.
    StreamingBundleEntry(const char* url, const Hash128& cacheVersion, uint32_t crc, bool useCache);
    StreamingBundleEntry(const StreamingBundleEntry&) = delete;
    StreamingBundleEntry& operator=(const StreamingBundleEntry&) = delete;

    void Retain();
    // The last release unlinks the entry and destroys it.
    void Release();

    void FeedData(const void* data, uint64_t byteCount, bool lastChunk);
    // An error, or the last chunk fed and seen by the main thread.
    bool IsDone() const;
    bool IsStoredInCache() const { return m_StoredInCache.load(std::memory_order_acquire); }
    bool HasError() const { return m_Error.load(std::memory_order_acquire); }
    // Valid once HasError answers true.
    const CoreString& GetError() const { return m_ErrorText; }
    AssetBundle* GetAssetBundle() const;
    void SetPriority(int priority);
    uint64_t GetBytesFed() const { return m_BytesFed.load(std::memory_order_relaxed); }
    // The incoming archive's size as its header announces it (the download's expected size when
    // the server sends none); 0 before the header.
    uint64_t GetAnnouncedSize() const;
    AssetBundleLoadFromStreamAsyncOperation* GetOperation() const { return m_Operation; }

    // Main thread: a finished entry without error is marked and leaves the registry.
    void Integrate();
    void WaitUntilDone();

private:
    friend struct StreamingBundleRegistry;
    ~StreamingBundleEntry();
    void SetError();

    int32_t m_RefCount;
    std::atomic<bool> m_Integrated;
    std::atomic<bool> m_Done;
    std::atomic<bool> m_Error;
    std::atomic<bool> m_StoredInCache;
    CoreString m_ErrorText;
    AssetBundleLoadFromStreamAsyncOperation* m_Operation;
    std::atomic<uint64_t> m_BytesFed;
};

// Once per frame from the player loop: integrates every listed entry.
void UpdateStreamingBundles();
// How many entries are listed (tests and diagnostics).
size_t GetStreamingBundleCount();
