#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <atomic>
#include <cstdint>

class DownloadHandler;
class HttpConnection;
class ResponseHeaderMap;
class StatusHelper;
class UploadHandler;

// Where a response's status and headers go; both owned by the request.
struct WebResponseTarget
{
    StatusHelper* status = nullptr;
    ResponseHeaderMap* headers = nullptr;
};

// The engine's half of one request's transport: it starts the host connection and receives its
// hooks (response, data, error, finished, body sent) on the connection's worker thread.
//
// Threads: the owner (the main thread for scripts) starts, aborts, waits and destroys; the hooks
// write the status, headers, error text and download handler under m_Lock, and the owner reads
// them under the same lock (GetLock). The connection calls no hook after Abort or destruction
// returns, so the record may go once it is destroyed. Lock order: the connection's hook lock,
// then m_Lock; the owner never aborts while holding m_Lock.
class WebRequestTransport
{
public:
    static constexpr int kStartRefused = 17;
    enum Verb
    {
        kVerbGet = 0,
        kVerbPost = 1,
        kVerbPut = 2,
        kVerbHead = 3,
        kVerbCustom = 4,
    };

    WebRequestTransport() = default;
    ~WebRequestTransport();
    WebRequestTransport(const WebRequestTransport&) = delete;
    WebRequestTransport& operator=(const WebRequestTransport&) = delete;

    // 0, or kStartRefused when aborted before or when the upload handler cannot give its bytes.
    // sentinel -1 asks for the download handler to be told when the download completes.
    int Start(const char* url, int verb, const char* customVerb, int sentinel, const WWWHeaders* headers,
        UploadHandler* upload, DownloadHandler* download, const WebResponseTarget* target);
    // What Start stores before it connects: the handlers and target the hooks write into.
    void AttachHandlers(UploadHandler* upload, DownloadHandler* download, const WebResponseTarget* target, int sentinel);
    void Abort();
    // During destruction: cancels without marking the record aborted.
    void AbortWithoutMarking();
    void Wait();
    bool IsDone();
    bool IsAborted() const { return m_Aborted.load(); }

    Mutex& GetLock() { return m_Lock; }
    // Copies under the lock.
    CoreString GetErrorText();

    // The connection's hooks, on its worker thread.
    static void OnResponse(void* transport, int64_t status, uint64_t expectedLength, const char* headerBlock);
    static void OnData(void* transport, const void* bytes, size_t length, uint64_t expectedLength);
    static void OnError(void* transport, int64_t code, const char* message);
    static void OnFinished(void* transport);
    static void OnBodySent(void* transport, uint64_t totalBytesWritten);

private:
    Mutex m_Lock;
    UploadHandler* m_UploadHandler = nullptr;
    DownloadHandler* m_DownloadHandler = nullptr;
    WebResponseTarget m_ResponseTarget;
    bool m_HasResponseTarget = false;
    CoreString m_ErrorText;
    HttpConnection* m_Connection = nullptr;
    std::atomic<bool> m_Aborted {false};
    bool m_NotifyFinished = false;
};
