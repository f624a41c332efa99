#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Platform/iOS/WebRequest/DownloadHandler.h"

#include <vector>

// Collects the body in a growable byte array. An announced length reserves room up front, but
// at most kMaxReservation bytes: a server's or an archive's claim cannot make the request take
// memory it never fills; the array grows with the data beyond that.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    static constexpr uint64_t kMaxReservation = 16u * 1024u * 1024u;

    size_t OnReceiveData(const uint8_t* bytes, size_t length) override;
    void OnReceiveContentLength(uint64_t length) override;
    void OnCompleteContent() override { m_Complete = true; }
    const uint8_t* GetData() const override { return m_Data.empty() ? nullptr : m_Data.data(); }
    // The announced length, or the room the array has.
    uint64_t GetExpectedLength() const override;
    size_t GetDataLength() const override { return m_Data.size(); }
    // 1 when complete; received / expected when something is expected; else 0.5.
    float GetProgress() const override;

private:
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemWebRequest>> m_Data;
    uint64_t m_AnnouncedLength = 0;
};
