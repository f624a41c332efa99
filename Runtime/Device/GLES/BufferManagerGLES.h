#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"

// Recycles released GL buffers by usage and size once the GPU can no longer read them, and
// deletes buffers that stay idle. One per process, made on first use; main thread only.
//
// Frames: the current frame starts at 4 and the completed frame at 0. With fence sync the
// completed frame is the frame of the newest signalled fence; without, it trails by 4.
class BufferManagerGLES
{
public:
    BufferManagerGLES();
    ~BufferManagerGLES();

    DataBufferGLES* AcquireBuffer(int size, int usage, bool clear);
    void ReleaseBuffer(DataBufferGLES* buffer);
    // Once per frame, at the device's end of frame.
    void AdvanceFrame();
    // After the context's objects are gone: frees the records without GL deletes.
    void ForgetAllBuffers();

    int GetCurrentFrame() const { return m_CurrentFrame; }
    int GetCompletedFrame() const { return m_CompletedFrame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int usage) const { return m_Free[usage].size(); }
    size_t GetFenceCount() const { return m_Fences.size(); }

private:
    struct FenceRecord
    {
        GLsync fence;
        int frame;
    };

    void InsertFree(DataBufferGLES* buffer);
    void WaitForCompletedFences();
    void CollectIdleBuffers();
    void DestroyAll(bool deleteGLBuffers);

    int m_CurrentFrame = 4;
    int m_CompletedFrame = 0;
    dynamic_array<DataBufferGLES*> m_Pending;
    // Each ordered by size, equal sizes in the order they were released.
    dynamic_array<DataBufferGLES*> m_Free[kDataBufferUsageCountGLES];
    dynamic_array<FenceRecord> m_Fences; // oldest first
};

BufferManagerGLES& GetBufferManager();
void DestroyBufferManager();
