#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// One moving position over a metadata block held in memory, in the file's byte order. A read that
// would pass the block end reads nothing, delivers zero and fails the cursor for good, so a parse
// can read a whole record and check once.
class MetadataCursor
{
public:
    MetadataCursor(const uint8_t* begin, const uint8_t* end, bool swap)
        : m_Begin(begin)
        , m_At(begin)
        , m_End(end)
        , m_Swap(swap)
    {
    }

    const uint8_t* Begin() const { return m_Begin; }
    const uint8_t* Position() const { return m_At; }
    const uint8_t* End() const { return m_End; }
    size_t Remaining() const { return size_t(m_End - m_At); }
    size_t Offset() const { return size_t(m_At - m_Begin); }
    bool Swaps() const { return m_Swap; }
    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }

    template<class T> T Read()
    {
        T value {};
        if (!Take(&value, sizeof(T)))
            return value;
        if (m_Swap)
            SwapEndianBytes(value);
        return value;
    }

    // Bytes as they stand.
    bool ReadBytes(void* destination, size_t size) { return Take(destination, size); }
    bool Skip(size_t size) { return Take(nullptr, size); }

    // Hashes and GUIDs: four 32-bit words, each in the file's byte order.
    void ReadWords(uint32_t (&words)[4])
    {
        for (uint32_t& word : words)
            word = Read<uint32_t>();
    }

    // Up to the NUL or the block end, whichever comes first; the cursor ends one byte past it
    // (clamped to the end). Never fails.
    template<MemoryLabel L> void ReadText(BasicCoreString<L>& text)
    {
        const void* nul = FindNul();
        const uint8_t* stop = nul != nullptr ? static_cast<const uint8_t*>(nul) : m_End;
        if (stop == m_At)
            text.clear();
        else
            text.assign(reinterpret_cast<const char*>(m_At), size_t(stop - m_At));
        m_At = stop == m_End ? m_End : stop + 1;
    }
    // The text in place: its start, with the cursor moved past it as ReadText does. False (and the
    // cursor failed) when the block ends before a NUL.
    const char* ReadTerminatedText()
    {
        const void* nul = FindNul();
        if (nul == nullptr)
        {
            m_At = m_End;
            m_Failed = true;
            return "";
        }
        const char* text = reinterpret_cast<const char*>(m_At);
        m_At = static_cast<const uint8_t*>(nul) + 1;
        return text;
    }

    // To the next multiple of four from the block start.
    void AlignFromBegin()
    {
        const size_t padding = (4 - (Offset() & 3)) & 3;
        Skip(padding);
    }

private:
    const void* FindNul() const { return Remaining() == 0 ? nullptr : std::memchr(m_At, 0, Remaining()); }
    bool Take(void* destination, size_t size)
    {
        if (m_Failed || size > Remaining())
        {
            m_Failed = true;
            return false;
        }
        if (destination != nullptr)
            std::memcpy(destination, m_At, size);
        m_At += size;
        return true;
    }

    const uint8_t* m_Begin;
    const uint8_t* m_At;
    const uint8_t* m_End;
    bool m_Swap;
    bool m_Failed = false;
};
