/*
 * Gathers small reads and writes in one window shared by both directions, so a switch has to empty
 * it first: a read flushes pending bytes, and a write drops what was read. A failed transfer or an
 * overflowing size clears the ok flag, and nothing here sets it again.
 */
#include "Runtime/GlobalIllumination/RadirGeoStream.h"

#include "Runtime/Serialization/Files/FileAccessor.h"

#include <algorithm>
#include <cstring>

RadirGeoStream::RadirGeoStream(FileAccessor& file)
    : m_File(file)
{
}

RadirGeoStream::~RadirGeoStream()
{
    Flush();
}

bool RadirGeoStream::TotalBytes(size_t elementSize, size_t count, uint64_t& total)
{
    // Dividing avoids a wrapped product: 8-byte elements are refused above UINT64_MAX / 8 of them.
    if (elementSize != 0 && count > UINT64_MAX / elementSize)
    {
        m_Ok = false;
        return false;
    }
    total = uint64_t(elementSize) * count;
    return true;
}

bool RadirGeoStream::SetPosition(uint64_t position)
{
    m_Position = position;
    return true;
}

bool RadirGeoStream::InWindow(uint64_t total) const
{
    return m_Position >= m_WindowStart && m_Position - m_WindowStart <= m_WindowLength
        && total <= m_WindowLength - (m_Position - m_WindowStart);
}

size_t RadirGeoStream::Read(void* destination, size_t elementSize, size_t count)
{
    uint64_t total = 0;
    if (!TotalBytes(elementSize, count, total))
        return 0;
    if (total == 0)
        return 0;
    if (m_Writing && !Flush())
        return 0;
    if (!InWindow(total))
    {
        // Position 5000 gives block 4096 and offset 904, so a read of up to 3192 bytes can use the
        // window.
        const uint64_t block = m_Position / kWindowSize * kWindowSize;
        if (total <= kWindowSize && m_Position - block <= kWindowSize - total)
        {
            uint64_t bytesRead = 0;
            if (!m_File.ReadAt(block, kWindowSize, m_Window, bytesRead))
            {
                m_WindowLength = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = block;
            m_WindowLength = bytesRead;
        }
    }
    // A block cut short by the file's end may still not cover the request, which then goes to the
    // file directly.
    if (InWindow(total))
    {
        std::memcpy(destination, m_Window + (m_Position - m_WindowStart), total);
        m_Position += total;
        return count;
    }
    uint64_t bytesRead = 0;
    if (m_File.ReadAt(m_Position, total, destination, bytesRead) && bytesRead == total)
    {
        m_Position += total;
        return count;
    }
    m_Ok = false;
    // Whole elements are counted and the position stays put: 10 bytes of 4-byte elements return 2.
    return size_t(bytesRead / elementSize);
}

bool RadirGeoStream::FitsWriteWindow(uint64_t total) const
{
    // The last test forbids a gap: window bytes between the gathered run and the position would
    // reach the file with stale contents.
    return m_Position >= m_WindowStart && total <= kWindowSize && m_Position - m_WindowStart <= kWindowSize - total
        && m_Position <= m_WindowStart + m_WindowLength;
}

bool RadirGeoStream::Flush()
{
    if (m_Writing && m_WindowLength != 0)
    {
        uint64_t written = 0;
        if (!m_File.WriteAt(m_WindowStart, m_WindowLength, m_Window, written) || written != m_WindowLength)
        {
            m_Ok = false;
            m_WindowLength = 0;
            return false;
        }
    }
    m_WindowLength = 0;
    m_Writing = false;
    return true;
}

size_t RadirGeoStream::Write(const void* source, size_t elementSize, size_t count)
{
    uint64_t total = 0;
    if (!TotalBytes(elementSize, count, total))
        return 0;
    if (!m_Writing || !FitsWriteWindow(total))
    {
        if (!Flush())
            return 0;
        // A write larger than the window also passes here, leaves the window empty and goes
        // straight to the file below.
        m_WindowStart = m_Position;
        m_Writing = true;
    }
    if (FitsWriteWindow(total))
    {
        std::memcpy(m_Window + (m_Position - m_WindowStart), source, total);
        // Rewriting bytes inside the run must not shorten it: 4 bytes at offset 10 of 100 leave
        // 100.
        m_WindowLength = std::max(m_WindowLength, m_Position + total - m_WindowStart);
        m_Position += total;
        return count;
    }
    uint64_t written = 0;
    if (m_File.WriteAt(m_Position, total, source, written) && written == total)
    {
        m_Position += total;
        return count;
    }
    m_Ok = false;
    return 0;
}
