#pragma once

#include "Platform/PhysicsKit/PxCollisionMesh.h"

#include <cstdint>

// A growable in-memory byte buffer: the kit's output stream while it cooks, its input stream
// while it creates the mesh object. Over a caller's buffer it only reads.
//
// Reads stop at the bytes written (or, over a caller's buffer, at its length), never at the
// capacity: the grown part of the buffer holds nothing the kit wrote.
class MemoryStream final : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    // With a null buffer the stream allocates `byteCount` bytes of its own (Physics label).
    MemoryStream(uint8_t* buffer, uint32_t byteCount);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint32_t write(const void* source, uint32_t count) override;
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetCapacity() const { return m_Capacity; }

    static constexpr uint32_t kGrowth = 4096;

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Size = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
