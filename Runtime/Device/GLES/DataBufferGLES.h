#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class BufferManagerGLES;

// What a buffer is for: it fixes the GL usage hint and the target uploads go through.
enum DataBufferUsageGLES : int
{
    kDataBufferVertexStatic = 0,
    kDataBufferVertexDynamic = 1,
    kDataBufferVertexStream = 2,
    kDataBufferVertexCopied = 3, // vertex buffers written on the GPU
    kDataBufferIndexStatic = 4,
    kDataBufferIndexDynamic = 5,
    kDataBufferIndexStream = 6,
    kDataBufferOtherStatic = 7,
    kDataBufferConstants = 8, // constant buffers, skinning pose buffers
    kDataBufferCompute = 9, // compute buffers and their counters
    kDataBufferAtomicCounters = 10,
};
constexpr int kDataBufferUsageCountGLES = 11;
// The target index of a usage; no index for usages outside 0-10.
constexpr uint32_t kInvalidBufferTargetGLES = 0xDEADDEAD;
uint32_t DataBufferTargetIndexGLES(int usage);
GLenum DataBufferGLUsageGLES(int usage);

// A GL buffer of the back end. Storage is made on first upload or map; the frames of the last
// allocation, update and use tell the manager whether the GPU may still read it.
class DataBufferGLES
{
public:
    DataBufferGLES(BufferManagerGLES& manager, int size, int usage, bool clear);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    // Hands the buffer back to its manager for reuse.
    void Release();

    void Reallocate(int size, const void* data);
    void EnsureSize(int size);
    void Upload(int offset, int size, const void* data);
    void MarkUpdated();
    void* Map(int offset, int length, GLbitfield access);
    void FlushMapped(int offset, int length);
    void Unmap();
    void CopyFrom(DataBufferGLES& source, int sourceOffset, int destinationOffset, int size);
    void RecordUse();
    bool IsInFlight() const;

    GLuint GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    GLenum GetGLUsage() const { return m_GLUsage; }
    bool IsAllocated() const { return m_Allocated; }
    int GetAllocatedFrame() const { return m_AllocatedFrame; }
    int GetUpdatedFrame() const { return m_UpdatedFrame; }
    int GetUsedFrame() const { return m_UsedFrame; }

    // For the manager when the context's objects are already gone: no GL delete follows.
    void ForgetName() { m_Name = 0; }

private:
    bool HasTarget() const { return m_TargetIndex != kInvalidBufferTargetGLES; }

    BufferManagerGLES& m_Manager;
    GLuint m_Name = 0;
    int m_Size;
    int m_Usage;
    GLenum m_GLUsage;
    uint32_t m_TargetIndex;
    bool m_Allocated = false;
    bool m_MappedForReading = false;
    int m_AllocatedFrame = 0;
    int m_UpdatedFrame = 0;
    int m_UsedFrame = 0;
};
