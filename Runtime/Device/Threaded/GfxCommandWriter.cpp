/*
 * Copies items into the ring at a padded size and chooses how bulk bytes travel: as a bare
 * address, as one inline item or as a chunked large block. WriteItem does not publish, so callers
 * that write single values or text must call Publish themselves afterwards.
 */
#include "Runtime/Device/Threaded/GfxCommandWriter.h"

#include "Runtime/Device/Threaded/GfxCommandPayloads.h"

#include <cassert>

namespace
{
uint32_t PaddedTo4(uint32_t size)
{
    // 5 becomes 8 and 8 stays 8; a size above UINT32_MAX - 3 would wrap to 0, which WriteItem
    // asserts against.
    return (size + 3u) & ~3u;
}
} // namespace

void GfxCommandWriter::WriteItem(const void* data, uint32_t size, uint32_t alignment)
{
    assert(size <= UINT32_MAX - 3u);
    void* at = m_Ring.ReserveWrite(PaddedTo4(size), alignment);
    // A ring that can never take the item is a programming error of the caller.
    assert(at != nullptr);
    if (at != nullptr && size > 0)
        memcpy(at, data, size);
}

void GfxCommandWriter::WriteDataBlock(const void* data, uint32_t size, bool byReference)
{
    if (byReference)
    {
        // Only the address is written, so the bytes must stay valid until the reader has used
        // them.
        WriteValue8(data);
        Publish();
        return;
    }
    // With the 8 MiB live ring, blocks over 4 MiB go this way.
    if (size > m_Ring.GetBufferSize() / 2 && !m_RecordingDisplayList)
    {
        WriteLargeBlock(data, size);
        return;
    }
    // Lets the reader start on the earlier items while these bytes are still being copied.
    Publish();
    WriteItem(data, size);
    Publish();
}

void GfxCommandWriter::WriteLargeBlock(const void* data, uint32_t size)
{
    const bool written = m_Ring.WriteLargeBlock(data, size, 4, kGfxLargeBlockChunkSize);
    assert(written);
    (void)written;
}

void GfxCommandWriter::WriteText(const char* text)
{
    // "abcd" gives a count of 5, and its body then takes 8 bytes in the ring.
    const uint32_t sizeWithZero = static_cast<uint32_t>(strlen(text)) + 1;
    WriteValue(sizeWithZero);
    WriteTextBody(text, sizeWithZero);
}

void GfxCommandWriter::WriteTextBody(const char* text, uint32_t sizeWithZero)
{
    WriteItem(text, sizeWithZero);
}
