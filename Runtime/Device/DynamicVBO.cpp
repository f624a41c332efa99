/*
 * Names the chunks of a frame and decides whether a chunk record still holds, while the memory and
 * drawing calls here do nothing. A chunk gets its id and frame word from one of two counters: the
 * process-wide one on the main thread's object, or the object's own when it was built on another
 * thread. Advancing the generation makes earlier main-thread records stale without touching them.
 */
#include "Runtime/Device/DynamicVBO.h"

#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>

namespace
{
// Ids of chunks handed out by main-thread dynamic VBOs in the current generation.
std::atomic<uint32_t> s_ChunkIDCounter {0};
std::atomic<uint32_t> s_ChunkGeneration {0};
DynamicVBOCreator s_DynamicVBOCreator = nullptr;
} // namespace

DynamicVBO::DynamicVBO()
    : m_Indices(kMemTempAlloc)
    , m_CreatedOffMainThread(!Thread::CurrentThreadIsMainThread())
{
}

DynamicVBO::~DynamicVBO() = default;

bool DynamicVBO::GetChunk(uint32_t, uint32_t, uint32_t, int, DynamicVBOChunkHandle& chunk)
{
    chunk.vertexData = nullptr;
    chunk.indexData = nullptr;
    return false;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle&, uint32_t, uint32_t) { }

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle&, const VertexChannelBinding&, uint32_t, VertexDeclaration*,
    const DynamicVBODrawRange*, int)
{
}

void DynamicVBO::ResetFrame(uint32_t)
{
    m_OwnChunkCounter = 0;
}

bool DynamicVBO::IsValidChunk(const DynamicVBOChunkHandle& chunk) const
{
    if (chunk.id == DynamicVBOChunkHandle::kNoChunkID)
        return false;
    if (m_CreatedOffMainThread)
        return true;
    return (chunk.frame & DynamicVBOChunkHandle::kAnyFrame) != 0 || chunk.frame == GetChunkGeneration();
}

uint32_t DynamicVBO::GetChunkGeneration()
{
    // The top bit is masked off because it means any frame in a record: a counter at 0x80000005
    // reads as generation 5.
    return s_ChunkGeneration.load(std::memory_order_relaxed) & ~DynamicVBOChunkHandle::kAnyFrame;
}

uint32_t DynamicVBO::AdvanceFrame()
{
    // Ids repeat from one generation to the next, so only the frame word tells id 0 of one frame
    // from id 0 of another.
    s_ChunkIDCounter.store(0, std::memory_order_relaxed);
    return s_ChunkGeneration.fetch_add(1, std::memory_order_relaxed) & ~DynamicVBOChunkHandle::kAnyFrame;
}

DynamicVBOChunkHandle DynamicVBO::NewChunkHandle()
{
    DynamicVBOChunkHandle chunk;
    if (m_CreatedOffMainThread)
    {
        chunk.id = m_OwnChunkCounter++;
        chunk.frame = DynamicVBOChunkHandle::kAnyFrame;
    }
    else
    {
        chunk.id = s_ChunkIDCounter.fetch_add(1, std::memory_order_relaxed);
        chunk.frame = GetChunkGeneration();
    }
    return chunk;
}

void DynamicVBO::AssignChunkID(DynamicVBOChunkHandle& chunk)
{
    if (chunk.id != DynamicVBOChunkHandle::kNoChunkID && (m_CreatedOffMainThread || IsValidChunk(chunk)))
        return;
    chunk = NewChunkHandle();
}

void SetDynamicVBOCreator(DynamicVBOCreator creator)
{
    s_DynamicVBOCreator = creator;
}

DynamicVBO* CreateInstalledDynamicVBO(
    GfxDevice& device, int bufferMode, uint32_t vertexChunkBytes, uint32_t indexChunkBytes)
{
    if (s_DynamicVBOCreator != nullptr)
    {
        // A creator that returns null falls through to the base object, so the caller gets an
        // object either way.
        if (DynamicVBO* created = s_DynamicVBOCreator(device, bufferMode, vertexChunkBytes, indexChunkBytes))
            return created;
    }
    return new DynamicVBO();
}
