#pragma once

#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// The sink of a web request's body, shared by reference count; the last Release deletes it.
// Fed by the transport on the connection's thread, under the transport's lock.
class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();

    // Returns the number of bytes accepted.
    virtual size_t OnReceiveData(const uint8_t* bytes, size_t length) = 0;
    virtual void OnReceiveContentLength(uint64_t length) = 0;
    virtual void OnCompleteContent() = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetExpectedLength() const = 0;
    virtual size_t GetDataLength() const = 0;
    virtual float GetProgress() const = 0;

    bool IsComplete() const { return m_Complete; }
    uint64_t GetTotalBytesReceived() const { return m_TotalBytesReceived; }
    void SetScriptWrapper(ScriptingGCHandle handle) { m_ScriptWrapper = handle; }

protected:
    virtual ~DownloadHandler();

    ScriptingGCHandle m_ScriptWrapper = 0;
    bool m_Complete = false;
    std::atomic<int32_t> m_RefCount {1};
    uint64_t m_TotalBytesReceived = 0;
};
