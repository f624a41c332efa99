// The base bodies of the drawing services every device shares: geometry jobs, dynamic batching,
// immediate mode and the dynamic VBO's frame.
#include "Runtime/Device/GfxDevice.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/Drawing/ImmediateModeState.h"
#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/Drawing/PrimitiveCount.h"
#include "Runtime/Device/DynamicVBO.h"

#include <cstring>

void GfxDevice::ScheduleGeometryJobs(GeometryJobFunc* function, const GeometryJobDesc* jobs, int count)
{
    geometryJobs.ScheduleBufferJobs(*this, function, jobs, count);
}

void GfxDevice::ScheduleDynamicVBOGeometryJobs(
    GeometryJobFunc* function, const GeometryJobDesc* jobs, int count, int topology, DynamicVBOChunkHandle* chunk)
{
    // Stands in when the caller passes no chunk, since the scheduler is handed an object rather
    // than a pointer; whatever it holds is lost on return.
    DynamicVBOChunkHandle local;
    geometryJobs.ScheduleDynamicVBOJobs(*this, function, jobs, count, topology, chunk != nullptr ? *chunk : local);
}

void GfxDevice::WaitGeometryJob(uint32_t handle)
{
    HandleAllocator& handles = geometryJobs.GetHandles();
    // A handle the allocator does not accept ends the wait here, before its index can reach
    // FinishJob.
    if (!handles.IsValid(handle))
        return;
    handles.Free(handle);
    geometryJobs.FinishJob(*this, HandleAllocator::GetIndex(handle));
}

void GfxDevice::WaitAllGeometryJobs()
{
    // Finishing comes first, so no handle is given up while its job may still be running.
    geometryJobs.FinishAll(*this);
    geometryJobs.GetHandles().FreeAll();
}

void GfxDevice::EndDynamicVBOFrame(uint32_t frameIndex)
{
    // Every chunk handle of the frame that ended goes stale; its records may be reused.
    DynamicVBO::AdvanceFrame();
    // Only the low 16 bits count, so frame 65537 is passed on as 1.
    GetDynamicVBO().ResetFrame(frameIndex & 0xFFFFu);
}

void GfxDevice::BeginDynamicBatching(const VertexChannelBinding& binding, uint32_t channelMask, uint32_t stride,
    VertexDeclaration* declaration, int vertexCount, int indexCount, int topology)
{
    batch.startTime = GetMonotonicTicks();
    batch.binding = binding;
    batch.channelMask = channelMask;
    batch.stride = stride;
    batch.declaration = declaration;
    batch.vertexCapacity = uint32_t(vertexCount < 0 ? 0 : vertexCount);
    const uint32_t indices = uint32_t(indexCount < 0 ? 0 : indexCount);
    // Each quad of four indices becomes two triangles of six. Dividing first drops an incomplete
    // quad: 10 indices give 10 / 4 * 6 = 12, the size of two whole quads.
    batch.indexCapacity = topology == kPrimitiveQuads ? indices / 4 * 6 : indices;
    batch.topology = topology;
    batch.verticesWritten = batch.indicesWritten = batch.meshes = 0;
    // The channel mask may differ from the last batch's, and the plan depends on it, so no plan
    // carries over.
    batch.hasPlan = false;
    batch.chunk = DynamicVBOChunkHandle();
    const int chunkTopology = topology == kPrimitiveQuads ? int(kPrimitiveTriangles) : topology;
    batch.valid = GetDynamicVBO().GetChunk(stride, batch.vertexCapacity, batch.indexCapacity, chunkTopology, batch.chunk);
    batch.vertexWrite = static_cast<uint8_t*>(batch.chunk.vertexData);
    batch.indexWrite = static_cast<uint16_t*>(batch.chunk.indexData);
    // A batch without indices may have a null index pointer, but its vertices must have somewhere
    // to go. With valid false, DynamicBatchMesh and EndDynamicBatching do nothing.
    if (batch.vertexWrite == nullptr || (batch.indexCapacity != 0 && batch.indexWrite == nullptr))
        batch.valid = false;
}

// Indices are rebased from the mesh's first vertex to the vertices already in the batch. Strip
// parts are joined by two degenerate indices, and a part of odd length repeats its last index so
// that the next part starts with the winding it would have alone:
//   a b c d | d e  e f g h   (4 + 2 + 4)
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
    uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int transformFlags)
{
    if (!batch.valid)
        return;
    const bool quads = batch.topology == kPrimitiveQuads;
    const bool strip = batch.topology == kPrimitiveTriangleStrip;
    const bool joinStrip = strip && batch.indicesWritten != 0;
    const uint32_t sourceIndices = quads ? indexCount / 4 * 4 : indexCount;
    uint32_t written = quads ? sourceIndices / 4 * 6 : sourceIndices;
    if (joinStrip)
        written += 2;
    // Each part then takes up an even number of indices. After a lone 3-index part, 3 + 1 are
    // written, the join adds 2, and the next part starts at offset 6, which is even and so keeps
    // its winding.
    if (strip && indexCount % 2 == 1)
        written += 1;
    // A mesh that would overrun the chunk is left out rather than written past its end.
    if (batch.verticesWritten + vertexCount > batch.vertexCapacity || batch.indicesWritten + written > batch.indexCapacity)
        return;

    const uint16_t base = uint16_t(batch.verticesWritten);
    // With firstVertex 100 and 24 vertices already in the batch, index 103 becomes 103 - 100 + 24
    // = 27.
    auto rebase = [&](uint16_t index) { return uint16_t(index - firstVertex + base); };
    uint16_t* out = batch.indexWrite;
    if (quads)
    {
        for (uint32_t quad = 0; quad < sourceIndices; quad += 4)
        {
            const uint16_t a = rebase(indices[quad]), b = rebase(indices[quad + 1]);
            const uint16_t c = rebase(indices[quad + 2]), d = rebase(indices[quad + 3]);
            const uint16_t triangles[6] = {a, b, c, a, c, d};
            for (uint16_t index : triangles)
                *out++ = index;
        }
    }
    else
    {
        if (joinStrip && indexCount != 0)
        {
            // This reads back the last index of the strip so far; joinStrip guarantees there is
            // one.
            const uint16_t last = out[-1];
            *out++ = last;
            *out++ = rebase(indices[0]);
        }
        for (uint32_t i = 0; i < indexCount; ++i)
            *out++ = rebase(indices[i]);
        if (strip && indexCount % 2 == 1)
        {
            const uint16_t last = out[-1];
            *out++ = last;
        }
    }

    // Planning is repeated only when the flags or the vertex layout change, so a run of meshes
    // with one layout shares a plan. The channel mask needs no check because it is fixed for the
    // batch. memcmp may also see padding, where a difference merely costs a new plan.
    if (!batch.hasPlan || batch.plan.transformFlags != uint32_t(transformFlags)
        || std::memcmp(&batch.planChannels, &vertices.channels, sizeof(VertexChannelsLayout)) != 0
        || std::memcmp(batch.planStrides, vertices.strides, sizeof(batch.planStrides)) != 0)
    {
        batch.plan = PlanMeshVertexTransform(vertices, batch.channelMask, uint32_t(transformFlags));
        batch.planChannels = vertices.channels;
        std::memcpy(batch.planStrides, vertices.strides, sizeof(batch.planStrides));
        batch.hasPlan = true;
    }
    // The matrix is passed for each mesh and is not part of the plan, so meshes with different
    // transforms can share one.
    TransformVerticesForBatch(batch.plan, vertices, firstVertex, vertexCount, matrix.GetPtr(), batch.vertexWrite);
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    // The count is taken from how far out has moved, so it must be read before indexWrite catches
    // up; it includes the joining and repeated indices.
    batch.indicesWritten += uint32_t(out - batch.indexWrite);
    batch.indexWrite = out;
    batch.verticesWritten += vertexCount;
    batch.meshes += 1;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    if (!batch.valid)
        return;
    DynamicVBO& dynamicVBO = GetDynamicVBO();
    dynamicVBO.ReleaseChunk(batch.chunk, batch.verticesWritten, batch.indicesWritten);
    // The vertices were transformed by their own matrices as they were written, so a world matrix
    // other than identity would move them a second time.
    SetWorldMatrixAndType(Matrix4x4f::identity, transformType);
    dynamicVBO.DrawChunk(batch.chunk, batch.binding, batch.channelMask, batch.declaration, nullptr, 0);
    batch.chunk = DynamicVBOChunkHandle();
    frameStats.dynamicBatchingTime += int64_t(GetMonotonicTicks() - batch.startTime);
    // Quads were stored as triangles and are counted as such: two quads write 12 indices and count
    // as 4 triangles.
    const int topology = batch.topology == kPrimitiveQuads ? int(kPrimitiveTriangles) : batch.topology;
    AddDynamicBatchStats(
        PrimitiveCountOf(topology, int(batch.indicesWritten)), int(batch.verticesWritten), int(batch.meshes));
    batch.valid = false;
}

// With no immediate state the call is dropped, as in the other Immediate functions below, so a
// whole begin, vertex and end sequence passes without effect.
void GfxDevice::ImmediateShape(int shape, float x, float y, float z, float size)
{
    if (immediate != nullptr)
        immediate->DrawShape(shape, x, y, z, size);
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (immediate != nullptr)
        immediate->AddVertex(x, y, z);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    if (immediate != nullptr)
        immediate->SetNormal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    if (immediate != nullptr)
        immediate->SetColor(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    if (immediate != nullptr)
        immediate->SetTexCoordAll(x, y, z);
}

void GfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (immediate != nullptr)
        immediate->SetTexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateBegin(int primitiveType, const VertexChannelBinding* binding)
{
    if (immediate != nullptr)
        immediate->Begin(primitiveType, binding);
}

void GfxDevice::ImmediateEnd()
{
    if (immediate != nullptr)
        immediate->End();
}
