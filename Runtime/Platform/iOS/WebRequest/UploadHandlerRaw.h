#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Platform/iOS/WebRequest/UploadHandler.h"

#include <vector>

// A body held in memory: its own copy of the bytes, read front to back.
class UploadHandlerRaw : public UploadHandler
{
public:
    // Copies the bytes when both are given.
    UploadHandlerRaw(const void* data, uint64_t length);

    void Rewind() override { m_Position = 0; }
    uint32_t Read(void* destination, uint32_t elementSize, uint32_t count) override;
    uint64_t GetBytesRemaining() const override;
    const uint8_t* GetData() const override { return m_Data.empty() ? nullptr : m_Data.data(); }
    uint64_t GetBytesRead() const override { return m_Position; }
    float GetProgress() const override;

    uint64_t GetLength() const { return m_Data.size(); }

private:
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemWebRequest>> m_Data;
    uint64_t m_Position = 0;
};
