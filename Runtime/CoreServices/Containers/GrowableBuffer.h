#pragma once

#include <cstddef>
#include <cstdint>

// Raw bytes that grow as they are written, 64-byte aligned, with label "Utility".
class GrowableBuffer
{
public:
    static constexpr size_t kAlignment = 64;

    GrowableBuffer() = default;
    GrowableBuffer(const GrowableBuffer& other);
    GrowableBuffer& operator=(const GrowableBuffer& other);
    GrowableBuffer(GrowableBuffer&& other) noexcept;
    GrowableBuffer& operator=(GrowableBuffer&& other) noexcept;
    ~GrowableBuffer();

    void Reserve(size_t capacity);
    // Appends `size` bytes, growing the storage to at least twice its capacity when needed.
    void Append(const void* data, size_t size);
    void Clear() { m_Size = 0; }

    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }

private:
    void Release();

    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
};
