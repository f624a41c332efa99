/*
 * Checks how data blocks are laid out in the command stream and that the worker reads them back in
 * step. The tests write commands with a GfxCommandWriter, into the ring or into a display list,
 * let the worker perform them and look at what the recording device received. Many put a viewport
 * command after the block, with a known x: it arrives intact only if the worker consumed exactly
 * the bytes that were written. The last tests use a ring of 1024 bytes to reach the wrap at its
 * end.
 */
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"

#include <cstring>

namespace
{
constexpr uint32_t kSmallRing = 64 * 1024;

class CommandStream : public WorkerTest
{
protected:
    // Writes UpdateBuffer with `size` copied bytes (byte i = i * 7) into `target` and a viewport
    // after it; answers how far the data block moved the write position.
    uint32_t WriteUpdate(GfxCommandWriter& target, ThreadedBuffer* buffer, uint32_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (uint32_t index = 0; index < size; ++index)
            bytes[index] = uint8_t(index * 7);
        target.WriteCommand(kGfxCmd_UpdateBuffer);
        target.WriteValue8(GfxUpdateBufferPayload {buffer, 0, 0, size, 0, 1});
        // Taken after the payload, so that the difference counts the data block alone, with its
        // padding, count and markers.
        const uint32_t before = target.GetRing().GetWritePosition();
        target.WriteDataBlock(bytes.data(), size, false);
        const uint32_t moved = target.GetRing().GetWritePosition() - before;
        target.WriteCommand(kGfxCmd_SetViewport);
        target.WriteValue(RectInt {int(size), 0, 1, 1});
        return moved;
    }

    // Checks every 997th byte, which is enough: as 7 is odd, the pattern runs through all 256
    // values before it repeats, so a block shifted by a few bytes does not match.
    void ExpectUploaded(uint32_t size)
    {
        ASSERT_EQ(device->m_LastUpload.size(), size);
        for (uint32_t index = 0; index < size; index += 997)
            ASSERT_EQ(device->m_LastUpload[index], uint8_t(index * 7)) << index;
        EXPECT_EQ(device->GetViewport().x, int(size));
    }
};

// A large block is a 4-byte count, the data rounded up to 4, and a 4-byte marker for each started
// chunk. With chunks of 4096, 5000 bytes take 4 + 5000 + 2 * 4 = 5012.
uint32_t LargeBlockBytes(uint32_t size)
{
    const uint32_t chunks = (size + kGfxLargeBlockChunkSize - 1) / kGfxLargeBlockChunkSize;
    return 4 + ((size + 3) & ~3u) + chunks * 4;
}

TEST_F(CommandStream, HalfTheRingGoesInlineOneByteMoreAsALargeBlock)
{
    ThreadedBuffer* buffer = CreatedVertexBuffer(0);
    const uint32_t half = ring.GetBufferSize() / 2;
    struct Case
    {
        uint32_t size;
        uint32_t streamBytes;
    };
    // Exactly half the ring still goes inline and takes its own size; one byte more brings in the
    // count and the markers. The 10-byte case shows that inline data is padded to a multiple of 4.
    const Case cases[] = {{half, half}, {half + 1, LargeBlockBytes(half + 1)}, {10, 12}};
    for (const Case& test : cases)
    {
        // The commands here do not hand the space back; each case starts on an empty ring.
        ring.ResetReadWrite();
        EXPECT_EQ(WriteUpdate(writer, buffer, test.size), test.streamBytes) << test.size;
        Perform(2);
        ExpectUploaded(test.size);
        EXPECT_FALSE(worker->IsQuit());
    }
    DeleteBuffer(buffer);
}

TEST_F(CommandStream, LargeBlockIsSentInMarkedChunksAndAnEmptyOneIsItsCountAlone)
{
    const uint32_t size = 5000;
    std::vector<uint8_t> bytes(size, 0x5A);
    const uint32_t start = ring.GetWritePosition();
    writer.WriteLargeBlock(bytes.data(), size);
    const uint8_t* stream = ring.GetBuffer() + start;
    uint32_t word;
    memcpy(&word, stream, 4);
    EXPECT_EQ(word, size);
    // Each marker follows its chunk. The first is at 4 + 4096 = 4100; the second chunk holds the
    // remaining 904 bytes, so its marker is at 5008. Nothing is performed in this test, so the
    // bytes are still in the ring as written.
    memcpy(&word, stream + 4 + 4096, 4);
    EXPECT_EQ(word, CrossThreadRingBuffer::kLargeBlockMarker);
    memcpy(&word, stream + 4 + 4096 + 4 + 904, 4);
    EXPECT_EQ(word, CrossThreadRingBuffer::kLargeBlockMarker);

    const uint32_t before = ring.GetWritePosition();
    writer.WriteLargeBlock(nullptr, 0);
    EXPECT_EQ(ring.GetWritePosition() - before, 4u);
}

TEST_F(CommandStream, InsideADisplayListEveryDataBlockIsInline)
{
    ThreadedBuffer* buffer = CreatedVertexBuffer(0);
    DisplayListRecorder recorder;
    // Far more than half of the list's own bytes.
    const uint32_t size = 3000;
    // Equal to the size itself: no count and no markers, and 3000 is already a multiple of 4.
    EXPECT_EQ(WriteUpdate(recorder.writer, buffer, size), size);
    ThreadedDisplayList* list = recorder.Finish();
    // Makes sure the case means something: by the ring's rule of one half, a block this big would
    // have been a large one.
    ASSERT_GT(size, list->GetSize() / 2);

    worker->ExecuteDisplayList(list);
    list->Release(kMemGfxDevice);
    EXPECT_FALSE(worker->IsQuit());
    ExpectUploaded(size);
    DeleteBuffer(buffer);
}

TEST_F(CommandStream, SubImageUploadsCarryTheirBytesInlineOrAsALargeBlock)
{
    const uint32_t half = ring.GetBufferSize() / 2;
    // One size on each side of the limit. The device only records the bytes, so the larger size
    // need not fit the 4 by 4 area in the payload.
    for (uint32_t size : {64u, half + 8})
    {
        ring.ResetReadWrite();
        std::vector<uint8_t> pixels(size);
        for (uint32_t index = 0; index < size; ++index)
            pixels[index] = uint8_t(index * 13);
        writer.WriteCommand(kGfxCmd_UploadTextureSubData2D);
        writer.WriteValue(GfxUploadTextureSubData2DPayload {9, size, 0, 1, 2, 4, 4, 4, 0});
        writer.WriteDataBlock(pixels.data(), size, false);
        WriteViewport(int(size));
        Perform(2);
        ASSERT_FALSE(device->m_SubUploads.empty());
        EXPECT_EQ(device->m_SubUploads.back().bytes, pixels) << size;
        EXPECT_EQ(device->m_SubUploads.back().x, 1);
        EXPECT_EQ(device->GetViewport().x, int(size));
    }
}

// Compute buffer data always comes as a large block, however small, even inside a list.
TEST_F(CommandStream, ComputeBufferDataIsAlwaysALargeBlock)
{
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    DisplayListRecorder recorder;
    for (uint32_t size : {0u, 6u})
    {
        // Both writers get the same commands, so the ring and the list each hold an empty block
        // and one of 6 bytes. Perform(3) below covers the ring's two and the viewport.
        for (GfxCommandWriter* out : {&writer, &recorder.writer})
        {
            out->WriteCommand(kGfxCmd_SetComputeBufferData);
            out->WriteValue<int32_t>(3);
            out->WriteValue8<uint64_t>(size);
            out->WriteLargeBlock(bytes, size);
        }
    }
    ThreadedDisplayList* list = recorder.Finish();
    WriteViewport(21);
    Perform(3);
    worker->ExecuteDisplayList(list);
    list->Release(kMemGfxDevice);
    EXPECT_FALSE(worker->IsQuit());
    EXPECT_EQ(device->GetViewport().x, 21);
    EXPECT_EQ(worker->GetDepth(), 0);
}

// Small rings make the end of the buffer come quickly.
class CommandStreamAtTheEnd : public WorkerTest
{
protected:
    CommandStreamAtTheEnd()
        : WorkerTest(1024)
    {
    }
    // Fills the ring up to `position` with clears (32 bytes) and 8-byte commands, performed.
    void FillTo(uint32_t position)
    {
        int commands = 0;
        // Filling to 1016 takes 31 clears (992 bytes) and three 8-byte commands. The position has
        // to be a multiple of 8, or the second loop runs past it and the check at the end fails.
        for (; ring.GetWritePosition() + 32 <= position; ++commands)
            WriteClear();
        for (; ring.GetWritePosition() < position; ++commands)
        {
            writer.WriteCommand(kGfxCmd_DeleteTexture);
            writer.WriteValue<int32_t>(1);
        }
        // A threaded ring's reader waits for more: perform exactly what was written.
        Perform(commands);
        ASSERT_EQ(ring.GetWritePosition(), position);
    }
};

TEST_F(CommandStreamAtTheEnd, AnItemThatDoesNotFitStartsAtOffsetZero)
{
    FillTo(960);
    Matrix4x4f matrix;
    for (int index = 0; index < 16; ++index)
        matrix.m_Data[index] = float(index);
    writer.WriteCommand(kGfxCmd_SetWorldMatrix);
    writer.WriteValue(matrix);
    // The command id takes 960 to 964. The 64 bytes of the matrix would end at 1028, beyond the
    // 1024 of the ring, so they are not split but moved as a whole.
    EXPECT_EQ(ring.GetWritePosition(), 64u); // the matrix went to the start
    Perform(1);
    EXPECT_EQ(memcmp(&device->GetWorldMatrix(), &matrix, sizeof(matrix)), 0);
}

TEST_F(CommandStreamAtTheEnd, AnEightAlignedItemAtTheVeryEndWrapsAfterItsAlignment)
{
    FillTo(1016);
    ThreadedBuffer* buffer = NewThreadedRecord<ThreadedBuffer>(kGfxBufferVertex);
    writer.WriteCommand(kGfxCmd_CreateVertexBuffer); // 1016..1020
    writer.WriteValue8(buffer); // aligned to 1024: no room, so at 0
    EXPECT_EQ(ring.GetWritePosition(), 8u);
    Perform(1);
    // The worker has to align first and wrap after, just as the writer did. Otherwise it would
    // take the record's address from the wrong place and this field would stay null.
    EXPECT_NE(buffer->realBuffer, nullptr);
    DeleteBuffer(buffer);
}
} // namespace
