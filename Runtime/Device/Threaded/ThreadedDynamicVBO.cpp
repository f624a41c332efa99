/*
 * Stages dynamic geometry on the calling thread and turns it into worker commands. Calls run
 * GetChunk, then the caller's writes, then ReleaseChunk, then any number of DrawChunk calls.
 * GetChunk notes the stride and topology that ReleaseChunk sends, and ReleaseChunk notes the
 * vertex count that a draw without ranges checks. Each of the three first asks whether the client
 * is serializing, and if not, forwards to the real device.
 */
#include "Runtime/Device/Threaded/ThreadedDynamicVBO.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/ThreadedVertexDeclaration.h"

void* ThreadedDynamicVBO::Staging::Resize(size_t bytes)
{
    // A request that fits keeps the block and changes only the size: after 96 bytes, a request for
    // 48 leaves capacity at 96.
    if (bytes > capacity)
    {
        // The old block goes first, so its contents are not carried over and pointers into it die.
        Free();
        memory = MallocLabeled(bytes, 32, kMemTempAlloc, 0, __FILE__, __LINE__);
        capacity = memory != nullptr ? bytes : 0;
    }
    size = memory != nullptr ? bytes : 0;
    return memory;
}

void ThreadedDynamicVBO::Staging::Free()
{
    if (memory != nullptr)
        FreeLabeled(memory, kMemTempAlloc);
    memory = nullptr;
    capacity = size = 0;
}

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& owner)
    : client(owner)
{
}

ThreadedDynamicVBO::~ThreadedDynamicVBO()
{
    // Covers a chunk that was obtained but never released.
    vertexStaging.Free();
    indexStaging.Free();
}

DynamicVBO& ThreadedDynamicVBO::RealDynamicVBO()
{
    // Without a real device this returns itself as a marker. Callers must compare the address
    // before forwarding, or they would call themselves without end.
    GfxDevice* real = client.GetRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : *this;
}

bool ThreadedDynamicVBO::GetChunk(
    uint32_t vertexStride, uint32_t vertexCount, uint32_t indexCount, int chunkTopology, DynamicVBOChunkHandle& chunk)
{
    if (!client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        return &real != this && real.GetChunk(vertexStride, vertexCount, indexCount, chunkTopology, chunk);
    }
    stride = vertexStride;
    topology = static_cast<uint32_t>(chunkTopology);
    // Starts from a fresh handle, so a part with a zero count gets no staging pointer here.
    chunk = NewChunkHandle();
    bool result = true;
    if (vertexCount != 0)
    {
        chunk.vertexData = vertexStaging.Resize(size_t(vertexStride) * vertexCount);
        result = chunk.vertexData != nullptr;
    }
    if (indexCount != 0)
    {
        chunk.indexData = indexStaging.Resize(size_t(indexCount) * sizeof(uint16_t));
        result = result && chunk.indexData != nullptr;
    }
    // False when either allocation failed, even though the handle may already hold the other
    // pointer.
    chunkValid = result;
    return result;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& chunk, uint32_t vertexCount, uint32_t indexCount)
{
    if (!client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        if (&real != this)
            real.ReleaseChunk(chunk, vertexCount, indexCount);
        return;
    }
    // Kept past the release because draws come after it, when the staging memory is already gone.
    releasedVertexCount = vertexCount;
    releasedIndexCount = indexCount;
    chunkValid = false;
    // Reserved indices of which none were written leave nothing drawable.
    if (vertexCount != 0 && (indexCount != 0 || indexStaging.size == 0))
    {
        GfxCommandWriter& writer = client.Writer();
        // The payload precedes the data and carries the sizes needed to read it: 4 vertices of
        // stride 24 and 6 indices are followed by blocks of 96 and 12 bytes. A zero index count
        // means no second block.
        const GfxDynamicVBOReleasePayload release {stride, vertexCount, indexCount, topology, chunk};
        writer.WriteCommand(kGfxCmd_DynamicVBOReleaseChunk);
        writer.WriteValue8(release);
        // Always large blocks, so a chunk larger than the ring still passes while the worker reads.
        writer.WriteLargeBlock(vertexStaging.memory, vertexCount * stride);
        if (indexCount != 0)
            writer.WriteLargeBlock(indexStaging.memory, indexCount * uint32_t(sizeof(uint16_t)));
        writer.Publish();
    }
    else
        releasedVertexCount = 0; // the worker never had the chunk: its draws send nothing
    // Runs on the skipped path too, so the next chunk starts with both sizes at zero.
    vertexStaging.Free();
    indexStaging.Free();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& chunk, const VertexChannelBinding& binding,
    uint32_t channelMask, VertexDeclaration* declaration, const DynamicVBODrawRange* ranges, int rangeCount)
{
    // The caller holds the client's record. A direct call must unwrap it to the real declaration,
    // while the command below carries the record itself.
    auto* clientDeclaration = static_cast<ThreadedVertexDeclaration*>(declaration);
    if (!client.IsSerializing())
    {
        DynamicVBO& real = RealDynamicVBO();
        if (&real != this)
            real.DrawChunk(chunk, binding, channelMask,
                clientDeclaration != nullptr ? clientDeclaration->realDeclaration : nullptr, ranges, rangeCount);
        return;
    }
    // Runs before the empty check, so its effects happen even for a draw that sends nothing.
    client.BeforeDrawCall();
    const bool hasRanges = ranges != nullptr && rangeCount > 0;
    const uint32_t vertexCount = hasRanges ? uint32_t(ranges[0].vertexCount) : releasedVertexCount;
    if (vertexCount == 0)
        return;
    GfxDynamicVBODrawPayload draw {};
    draw.channels = binding;
    draw.channelMask = channelMask;
    draw.declaration = clientDeclaration;
    draw.chunk = chunk;
    // Zero says that no range array follows the payload.
    draw.rangeCount = hasRanges ? uint32_t(rangeCount) : 0;
    GfxCommandWriter& writer = client.Writer();
    writer.WriteCommand(kGfxCmd_DynamicVBODrawChunk);
    writer.WriteValue8(draw);
    if (hasRanges)
        writer.WriteItem(ranges, uint32_t(rangeCount) * uint32_t(sizeof(DynamicVBODrawRange)));
    writer.Publish();
}
