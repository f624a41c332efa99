/*
 * Checks how a Metal buffer with up to four copies is filled, rotated and counted. UpdateBuffer
 * creates or refills the copies, and the first BeginBufferWrite of a frame moves on to the next
 * one, which is reused or replaced depending on whether the GPU is done with it. That is judged
 * from the frame number and the completed frame in the shared Metal state. The tests set both by
 * hand, so no command buffer has to run.
 */
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/Device/Metal/BufferMetalImpl.h"
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"

#include <cstring>
#include <vector>

namespace
{
MetalBufferCopies& CopiesOf(GfxBuffer* buffer)
{
    return *MetalCopiesOf(buffer);
}

// Moves only the current frame on. The completed frame stays behind, so copies used earlier still
// count as in flight unless a test raises it.
void NextFrame()
{
    GetMetalState().frameNumber.fetch_add(1);
}
} // namespace

// Follows one dynamic buffer over two frames: the first write goes to copy 1, a second write in
// that frame stays there, and the next frame goes on to copy 2.
TEST_F(MetalDeviceTest, WritesRotateOncePerFrameAndKeepTheBytesTheyLeaveAlone)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    const std::vector<uint8_t> initial(64, 0xAB);
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageDynamic, 0, initial.size(), initial.data(), 0);
    GetMetalState().completedFrame.store(-1); // nothing finished: every copy is in flight
    NextFrame();
    uint8_t* first = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 8, 4));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0x11, 4);
    m_Device->EndBufferWrite(buffer, 4);
    const mtl::Buffer* frameCopy = CopiesOf(buffer).CurrentBuffer().get();
    EXPECT_EQ(CopiesOf(buffer).currentIndex, 1);
    // Rotating again here would leave the first write of the frame behind in another copy.
    uint8_t* second = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 8, 4));
    EXPECT_EQ(second, first);
    EXPECT_EQ(CopiesOf(buffer).CurrentBuffer().get(), frameCopy);
    // `mappedOffset` holds the start of the open write, and -1 when none is open.
    EXPECT_EQ(CopiesOf(buffer).copies[1].mappedOffset, 8);
    m_Device->EndBufferWrite(buffer, 4);
    EXPECT_EQ(CopiesOf(buffer).copies[1].mappedOffset, -1);

    NextFrame();
    // Taken before the write, because the slot may hold another buffer afterwards.
    const mtl::Buffer* before = CopiesOf(buffer).copies[2].buffer.get();
    uint8_t* next = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 0, 4));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(CopiesOf(buffer).currentIndex, 2);
    EXPECT_NE(CopiesOf(buffer).CurrentBuffer().get(), before) << "a copy still in flight is replaced, not reused";
    // Bytes outside the four being written must survive the replacement. Byte 8 is 0xAB and not
    // the 0x11 written to copy 1 a frame earlier, so that partial write is not carried over into
    // copy 2.
    EXPECT_EQ(next[8], 0xAB);
    EXPECT_EQ(next[63], 0xAB);
    m_Device->DeleteBuffer(buffer);
}

TEST_F(MetalDeviceTest, ACompletedCopyIsWrittenInPlace)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageStream, 0, 32, nullptr, 0);
    const mtl::Buffer* second = CopiesOf(buffer).copies[1].buffer.get();
    // A completed frame well ahead of the current one marks every copy as finished, so the write
    // may keep the buffer already in slot 1.
    GetMetalState().completedFrame.store(GetMetalState().frameNumber.load() + 10);
    NextFrame();
    m_Device->BeginBufferWrite(buffer, 0, 32);
    EXPECT_EQ(CopiesOf(buffer).CurrentBuffer().get(), second);
    m_Device->DeleteBuffer(buffer);
}

TEST_F(MetalDeviceTest, UpdateBufferFillsCopiesByUsage)
{
    IndexBuffer* buffer = m_Device->CreateIndexBuffer();
    const std::vector<uint8_t> data(16, 7);
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageDynamic, 0, data.size(), data.data(), 0);
    for (const MetalBufferCopies::Copy& copy : CopiesOf(buffer).copies)
    {
        ASSERT_NE(copy.buffer, nullptr);
        // Byte 15 is the last of the 16, so this shows that each copy was filled to its end.
        EXPECT_EQ(static_cast<uint8_t*>(copy.buffer->contents())[15], 7);
    }
    // The same usage and size again: written into the existing buffers.
    const mtl::Buffer* kept = CopiesOf(buffer).copies[3].buffer.get();
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageDynamic, 0, data.size(), data.data(), 0);
    EXPECT_EQ(CopiesOf(buffer).copies[3].buffer.get(), kept);
    NextFrame();
    // Moves the current index off 0; otherwise the check after the static update would pass
    // without any reset.
    m_Device->BeginBufferWrite(buffer, 0, 4);
    ASSERT_NE(CopiesOf(buffer).currentIndex, 0);

    // Static after dynamic: one copy left, and it is the one drawn from.
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageStatic, 0, data.size(), data.data(), 0);
    EXPECT_EQ(CopiesOf(buffer).currentIndex, 0);
    EXPECT_NE(CopiesOf(buffer).copies[0].buffer, nullptr);
    // The three spare copies are released, since a static buffer does not rotate.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(CopiesOf(buffer).copies[i].buffer, nullptr) << i;
    const mtl::Buffer* staticCopy = CopiesOf(buffer).copies[0].buffer.get();
    m_Device->UpdateBuffer(buffer, kGfxBufferUsageStatic, 0, data.size(), data.data(), 0);
    EXPECT_NE(CopiesOf(buffer).copies[0].buffer.get(), staticCopy) << "static buffers are made anew";
    m_Device->DeleteBuffer(buffer);
}

TEST_F(MetalDeviceTest, UploadsAreCountedForTheirBufferKind)
{
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    VertexBuffer* vertices = m_Device->CreateVertexBuffer();
    const std::vector<uint8_t> data(24, 1);
    // Counting starts here, so nothing from creating the buffers or the device gets in.
    m_Device->ResetFrameStats();
    m_Device->UpdateBuffer(indices, kGfxBufferUsageDynamic, 0, 24, data.data(), 0);
    m_Device->UpdateBuffer(vertices, kGfxBufferUsageDynamic, 0, 24, data.data(), 0);
    // An update without data uploads nothing and is not counted. The two vertex uploads are the
    // update before it and the write below.
    m_Device->UpdateBuffer(vertices, kGfxBufferUsageDynamic, 0, 24, nullptr, 0);
    NextFrame();
    m_Device->BeginBufferWrite(vertices, 0, 8);
    const GfxDeviceStats& stats = m_Device->GetFrameStats();
    EXPECT_EQ(stats.indexBufferUploads, 1);
    EXPECT_EQ(stats.indexBufferUploadBytes, 24);
    EXPECT_EQ(stats.vertexBufferUploads, 2);
    // 24 bytes for the update and 24 for the write, though the write asked for only 8.
    EXPECT_EQ(stats.vertexBufferUploadBytes, 48) << "a write counts the whole buffer";
    m_Device->SetBufferName(vertices, "Quads");
    EXPECT_EQ(CopiesOf(vertices).CurrentBuffer()->label, "Quads");
    m_Device->DeleteBuffer(indices);
    m_Device->DeleteBuffer(vertices);
}

// Buffer and surface records and vertex declarations are the device's memory, not the global new's.
TEST_F(MetalDeviceTest, BuffersSurfacesAndDeclarationsAreCountedUnderTheDeviceLabel)
{
    EnsureMemoryManagerReady();
    const MemoryManager& memory = GetMemoryManager();
    // If both labels shared an allocator, the checks below would pass wherever the records came
    // from.
    ASSERT_NE(memory.GetAllocator(kMemGfxDevice), memory.GetAllocator(kMemNewDelete));
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    VertexBuffer* vertices = m_Device->CreateVertexBuffer();
    VertexChannelsLayout layout;
    layout.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(layout);
    RenderSurfaceBase* surface = m_Device->AllocRenderSurface(true);
    for (const void* record : {static_cast<const void*>(indices), static_cast<const void*>(vertices),
             static_cast<const void*>(declaration), static_cast<const void*>(surface)})
        EXPECT_EQ(memory.GetAllocatorContainingPtr(record), memory.GetAllocator(kMemGfxDevice));
    m_Device->DeallocRenderSurface(surface);
    m_Device->DeleteBuffer(indices);
    m_Device->DeleteBuffer(vertices);
}
