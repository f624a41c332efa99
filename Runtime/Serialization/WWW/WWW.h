#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

class AudioClip;
class Object;
class WebArchiveStream;
class WWW;

// Request headers: names compared byte-wise, so case-sensitive and unique.
using WWWHeaders = std::map<CoreString, CoreString>;

// The asset-bundle stream that a response turning out to be an archive is fed into. Asset-bundle
// loading installs it; without it no response is streamed. Called on the transfer thread (create,
// feed, size) and the main thread (the rest).
struct WWWArchiveStreamHooks
{
    WebArchiveStream* (*create)(const char* url, const Hash128& version, uint32_t crc, bool cached, int priority);
    void (*feed)(WebArchiveStream* stream, const uint8_t* bytes, size_t size, bool done);
    bool (*isDone)(WebArchiveStream* stream);
    // The stream's error text; empty when it has none.
    CoreString (*getError)(WebArchiveStream* stream);
    uint64_t (*getSize)(WebArchiveStream* stream);
    void (*setPriority)(WebArchiveStream* stream, int priority);
    bool (*isCached)(WebArchiveStream* stream);
    void (*blockUntilDone)(WebArchiveStream* stream);
    void (*release)(WebArchiveStream* stream);
};
void SetWWWArchiveStreamHooks(const WWWArchiveStreamHooks* hooks);

// The engine's web request: one transfer of a URL, optionally with a body and request headers,
// whose bytes, headers, error and progress are read while the platform subclass runs the transfer
// on its own thread. Shared by reference count (the script object, a waiting coroutine, a
// streaming audio clip); the last Release deletes it.
//
// Threads: script calls, CallWhenDone and the reference holders are on the main thread;
// FeedArchiveStream and GetArchiveStreamSize run on the transfer thread. The archive stream
// pointer is written once by the transfer thread and read through an atomic; the error text is
// guarded by m_ErrorLock.
class WWW
{
public:
    using Creator = WWW* (*)(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
        bool cached, const Hash128& version, uint32_t crc);
    // The platform's request class; installed before the first request.
    static void SetCreator(Creator creator);

    // A started request with one reference; null when no platform is installed. "X-Radir-Version"
    // is added (replacing the caller's) when the URL starts with "http". postLength -1: no body.
    static WWW* Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
        bool cached = false, const Hash128& version = Hash128(), uint32_t crc = 0);
    // The headers a request for `url` sends.
    static WWWHeaders PrepareHeaders(const char* url, const WWWHeaders& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual bool IsDone();
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Empty when there is no error. With a failed archive stream the stream's text, " URL: " and
    // the URL become the stored error.
    virtual CoreString GetError();
    virtual void SetError(const CoreString& error);
    virtual CoreString GetUrl() = 0;
    virtual CoreString GetResponseHeaders();
    virtual bool IsDownloadComplete() = 0;
    virtual void BlockUntilDone() = 0;
    virtual int GetSecurityPolicy() { return 1; }
    // 1 a plain download, 2 a cached one readable only as an asset bundle.
    virtual int GetType() = 0;
    virtual WebArchiveStream* GetArchiveStream() { return m_ArchiveStream.load(std::memory_order_acquire); }
    virtual bool IsCached();
    virtual int GetThreadPriority() { return m_ThreadPriority.load(std::memory_order_relaxed); }
    virtual void SetThreadPriority(int priority);
    virtual AudioClip* GetAudioClip() { return m_AudioClip; }
    virtual void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }
    virtual bool IsTransferDone() = 0;

    // After each received chunk (done false) and once at completion (done true), on the transfer
    // thread: the first call decides whether the response is an archive; an archive stream gets
    // the bytes that arrived since the previous call.
    void FeedArchiveStream(bool done);
    // The size the incoming archive announces; 0 without a stream.
    uint64_t GetArchiveStreamSize();

    // Calls callback(target, userData) once the request is done, polling after Update from the
    // next frame on; then the clean-up runs (also when the wait is cancelled). Holds a reference
    // meanwhile.
    static void CallWhenDone(
        WWW* request, DelayedCallback callback, Object* target, void* userData, DelayedCallCleanup cleanup);
    // The delayed call that polls for CallWhenDone, so a target's waits can be cancelled.
    static DelayedCallback GetCallWhenDoneCallback();

protected:
    WWW(bool cached, const Hash128& version, uint32_t crc);
    // Releases the archive stream. The subclass stops its transfer first.
    virtual ~WWW();

    // Waits for the archive stream, when there is one.
    void BlockUntilArchiveStreamDone();

private:
    std::atomic<WebArchiveStream*> m_ArchiveStream {nullptr};
    bool m_ArchiveCheckDone = false; // transfer thread
    size_t m_BytesFed = 0;           // transfer thread
    AudioClip* m_AudioClip = nullptr;
    Mutex m_ErrorLock;
    CoreString m_Error;
    bool m_Cached;
    Hash128 m_VersionHash;
    uint32_t m_CRC;
    std::atomic<int> m_ThreadPriority {2}; // set on the main thread, read by the transfer thread
    std::atomic<int32_t> m_RefCount {1};
};

// True when `bytes` start with an archive signature ("RadirFS", "RadirWeb", "RadirRaw",
// "RadirArchive") ended by a zero byte within its first 64 characters.
bool IsArchiveSignature(const uint8_t* bytes, size_t size);
