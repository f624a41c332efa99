#pragma once

#include "Runtime/Platform/iOS/WebRequest/DownloadHandlerBuffer.h"
#include "Runtime/Platform/iOS/WebRequest/UploadHandlerRaw.h"

class iPhoneWWW;

// The request's body, reporting upload progress to its request.
class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* data, uint64_t length);
    void OnBodySent(uint64_t totalBytesWritten) override;

private:
    iPhoneWWW& m_Owner;
};

// The request's response buffer: marks when data started, keeps the request's estimate and feeds
// its archive check after each chunk and at completion.
class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW& owner) : m_Owner(owner) { }

    size_t OnReceiveData(const uint8_t* bytes, size_t length) override;
    // 0: the size an incoming archive announces instead.
    void OnReceiveContentLength(uint64_t length) override;
    void OnCompleteContent() override;
    uint64_t GetExpectedLength() const override { return m_ExpectedLength; }

private:
    iPhoneWWW& m_Owner;
    uint64_t m_ExpectedLength = 0;
};
