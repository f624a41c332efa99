/*
 * Hands out GL buffers and takes them back through two kinds of list. ReleaseBuffer parks a buffer
 * the GPU may still read on the pending list and puts an idle one straight into the free list of
 * its usage, where AcquireBuffer looks first. AdvanceFrame drives the rest: it updates the
 * completed frame, moves pending buffers that have left flight to the free lists, and every tenth
 * frame deletes idle ones. A buffer held by a caller is on no list and keeps a reference to the
 * manager, so it has to be released before the manager is destroyed.
 */
#include "Runtime/Device/GLES/BufferManagerGLES.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <new>

namespace
{
BufferManagerGLES* s_BufferManager = nullptr;

// Placement new on labelled memory, aligned to at least 16 bytes. Objects made here must go
// through DeleteBufferObjectGLES, not plain delete.
template<class T, class... Args> T* NewBufferObjectGLES(Args&&... args)
{
    void* memory = AllocateForNew(sizeof(T), kMemGfxDevice, alignof(T) < 16 ? 16 : alignof(T), __FILE__, __LINE__);
    return new (memory) T(static_cast<Args&&>(args)...);
}

template<class T> void DeleteBufferObjectGLES(T* object)
{
    object->~T();
    FreeLabeled(object, kMemGfxDevice);
}

// Idle frames plus a bonus that grows with the size, so large buffers go up to 50 frames sooner.
constexpr float kIdleAgeLimit = 59.0f;
// Frames per byte: 6,000 bytes count as about one idle frame. From about 300,000 bytes the cap of
// 50 applies, so such a buffer can go after some 9 idle frames.
constexpr float kSizeAgeFactor = 0.00016666666f;
constexpr float kMaxSizeAge = 50.0f;
constexpr int kCollectInterval = 10;
} // namespace

BufferManagerGLES& GetBufferManager()
{
    if (s_BufferManager == nullptr)
        s_BufferManager = NewBufferObjectGLES<BufferManagerGLES>();
    return *s_BufferManager;
}

// Does nothing when no manager exists. A later GetBufferManager makes a new one whose frame
// counters start over.
void DestroyBufferManager()
{
    if (s_BufferManager == nullptr)
        return;
    DeleteBufferObjectGLES(s_BufferManager);
    s_BufferManager = nullptr;
}

BufferManagerGLES::BufferManagerGLES()
    : m_Pending(kMemGfxDevice)
    , m_Fences(kMemGfxDevice)
{
    for (dynamic_array<DataBufferGLES*>& list : m_Free)
        list.set_memory_label(kMemGfxDevice);
}

BufferManagerGLES::~BufferManagerGLES()
{
    // Runs first because the buffer destructors delete their GL names through the current
    // interface. The fences are deleted only if an interface still exists; otherwise just their
    // records are dropped.
    DestroyAll(true);
    if (GLInterfaceGLES* gl = GetCurrentGLInterface(); gl != nullptr && !m_Fences.empty())
        for (const FenceRecord& record : m_Fences)
            gl->gl.glDeleteSync(record.fence);
    m_Fences.clear();
}

// Best fit: takes the smallest free buffer that is large enough, but only below one and a half
// times the wanted size. A request for 1000 bytes accepts 1000 to 1499; 1500 makes a new buffer. A
// recycled buffer keeps its own, possibly larger, size and its old contents unless `clear` is set.
DataBufferGLES* BufferManagerGLES::AcquireBuffer(int size, int usage, bool clear)
{
    if (usage >= 0 && usage < kDataBufferUsageCountGLES)
    {
        dynamic_array<DataBufferGLES*>& list = m_Free[usage];
        auto found = std::lower_bound(
            list.begin(), list.end(), size, [](const DataBufferGLES* buffer, int wanted) { return buffer->GetSize() < wanted; });
        if (found != list.end() && (*found)->GetSize() < size * 3 / 2)
        {
            DataBufferGLES* buffer = *found;
            list.erase(found);
            const uint32_t targetIndex = DataBufferTargetIndexGLES(usage);
            if (clear && IsValidGLName(buffer->GetName()))
                GetCurrentGLInterface()->ClearBufferRange(buffer->GetName(), int(targetIndex), buffer->GetSize());
            return buffer;
        }
    }
    return NewBufferObjectGLES<DataBufferGLES>(*this, size, usage, clear);
}

// Inserting behind equal sizes makes the lower_bound in AcquireBuffer pick the one that has waited
// longest. The usage must be valid, which ReleaseBuffer checks before it calls or queues.
void BufferManagerGLES::InsertFree(DataBufferGLES* buffer)
{
    dynamic_array<DataBufferGLES*>& list = m_Free[buffer->GetUsage()];
    auto position = std::upper_bound(list.begin(), list.end(), buffer->GetSize(),
        [](int size, const DataBufferGLES* other) { return size < other->GetSize(); });
    list.insert(position, buffer);
}

// Ends the caller's ownership: the buffer may be deleted here or handed to someone else, so
// release it once and drop the pointer.
void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    // A buffer of an invalid usage has no free list to wait in.
    if (buffer->GetUsage() < 0 || buffer->GetUsage() >= kDataBufferUsageCountGLES)
        DeleteBufferObjectGLES(buffer);
    else if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

// Polls with a zero timeout and never blocks. Fences signal in the order they were issued, so the
// loop stops at the first open one.
void BufferManagerGLES::WaitForCompletedFences()
{
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    size_t signalled = 0;
    for (; signalled < m_Fences.size(); ++signalled)
    {
        const FenceRecord& record = m_Fences[signalled];
        if (gl.gl.glClientWaitSync(record.fence, 0, 0) != GL_ALREADY_SIGNALED)
            break;
        m_CompletedFrame = record.frame;
        gl.gl.glDeleteSync(record.fence);
    }
    m_Fences.erase(m_Fences.begin(), m_Fences.begin() + signalled);
    // Tagged with the frame that is just ending, so this has to run before AdvanceFrame raises
    // m_CurrentFrame.
    m_Fences.push_back(FenceRecord {gl.gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame});
}

// Without fence sync both counters rise together and stay 4 apart: a buffer used in frame 10
// leaves flight when the current frame becomes 14.
void BufferManagerGLES::AdvanceFrame()
{
    if (GetGraphicsCaps().gl.hasFenceSync)
        WaitForCompletedFences();
    else
        ++m_CompletedFrame;
    ++m_CurrentFrame;

    for (size_t i = 0; i < m_Pending.size();)
    {
        if (m_Pending[i]->IsInFlight())
        {
            ++i;
            continue;
        }
        InsertFree(m_Pending[i]);
        // The last element moves into position i, so i is not advanced. The lost order does not
        // matter, as InsertFree sorts by size.
        m_Pending.erase_swap_back(m_Pending.begin() + i);
    }
    if (m_CurrentFrame % kCollectInterval == 0)
        CollectIdleBuffers();
}

void BufferManagerGLES::CollectIdleBuffers()
{
    for (dynamic_array<DataBufferGLES*>& list : m_Free)
    {
        for (size_t i = 0; i < list.size();)
        {
            DataBufferGLES* buffer = list[i];
            const int used = buffer->GetUsedFrame();
            // Counts from the last recorded use, not from the release. A used frame ahead of the
            // current one wraps to a huge value, and the `m_CurrentFrame < used` test below then
            // lets the buffer go.
            const float idle = float(uint32_t(m_CurrentFrame - used));
            const float age = idle + std::min(float(buffer->GetSize()) * kSizeAgeFactor, kMaxSizeAge);
            if (age >= kIdleAgeLimit && (m_CurrentFrame < used || m_CompletedFrame >= used))
            {
                // An order-keeping erase, unlike the one for m_Pending: the binary searches need
                // the list sorted by size.
                list.erase(list.begin() + i);
                DeleteBufferObjectGLES(buffer);
            }
            else
            {
                ++i;
            }
        }
    }
}

// Reaches only released buffers, pending or free. With `deleteGLBuffers` false the name is
// forgotten first, so that the destructor makes no GL call.
void BufferManagerGLES::DestroyAll(bool deleteGLBuffers)
{
    auto destroy = [deleteGLBuffers](DataBufferGLES* buffer) {
        if (!deleteGLBuffers)
            buffer->ForgetName();
        DeleteBufferObjectGLES(buffer);
    };
    for (DataBufferGLES* buffer : m_Pending)
        destroy(buffer);
    m_Pending.clear();
    for (dynamic_array<DataBufferGLES*>& list : m_Free)
    {
        for (DataBufferGLES* buffer : list)
            destroy(buffer);
        list.clear();
    }
}

void BufferManagerGLES::ForgetAllBuffers()
{
    DestroyAll(false);
}
