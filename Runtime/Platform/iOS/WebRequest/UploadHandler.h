#pragma once

#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <atomic>
#include <cstdint>

// The source of a web request's body, shared by reference count (the request, a script wrapper);
// the last Release deletes it. Read by the transport when the request starts.
class UploadHandler
{
public:
    static constexpr uint32_t kReadFailed = 0xFFFFFFFFu;

    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();

    virtual void Rewind() = 0;
    // Copies up to elementSize x count bytes; 0 at the end, kReadFailed when there is nothing to read.
    virtual uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) = 0;
    virtual uint64_t GetBytesRemaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetBytesRead() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBodySent(uint64_t /*totalBytesWritten*/) { }

    void SetScriptWrapper(ScriptingGCHandle handle) { m_ScriptWrapper = handle; }

protected:
    virtual ~UploadHandler();

private:
    std::atomic<int32_t> m_RefCount {1};
    ScriptingGCHandle m_ScriptWrapper = 0;
};
