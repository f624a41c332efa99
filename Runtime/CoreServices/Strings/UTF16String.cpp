#include "Runtime/CoreServices/Strings/UTF16String.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

int ConvertUTF8ToUTF16(std::string_view utf8, uint16_t* out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = p + utf8.size();
    int written = 0;
    while (p < end)
    {
        uint32_t c = *p++;
        int continuation;
        uint32_t minimum;
        if (c < 0x80)
            continuation = 0, minimum = 0;
        else if ((c & 0xE0) == 0xC0)
            continuation = 1, minimum = 0x80, c &= 0x1F;
        else if ((c & 0xF0) == 0xE0)
            continuation = 2, minimum = 0x800, c &= 0x0F;
        else if ((c & 0xF8) == 0xF0)
            continuation = 3, minimum = 0x10000, c &= 0x07;
        else
            return -1;
        if (end - p < continuation)
            return -1;
        for (int i = 0; i < continuation; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
                return -1;
            c = c << 6 | (*p & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return -1;
        if (c >= 0x10000)
        {
            c -= 0x10000;
            out[written++] = uint16_t(0xD800 | (c >> 10));
            out[written++] = uint16_t(0xDC00 | (c & 0x3FF));
        }
        else
            out[written++] = uint16_t(c);
    }
    return written;
}

UTF16String::UTF16String(std::string_view utf8)
{
    if (utf8.empty())
        return;
    // Every unit comes from at least one byte, so byte count units always suffice.
    m_Text = static_cast<uint16_t*>(
        MallocLabeled(utf8.size() * sizeof(uint16_t), 16, kMemUTF16String, 0, __FILE__, __LINE__));
    m_Owns = true;
    const int written = ConvertUTF8ToUTF16(utf8, m_Text);
    m_Length = written < 0 ? 0 : written;
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        FreeOwned();
        CopyFrom(other);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    FreeOwned();
}

void UTF16String::Borrow(const uint16_t* characters, int length)
{
    FreeOwned();
    const bool empty = characters == nullptr || length <= 0;
    m_Text = empty ? nullptr : const_cast<uint16_t*>(characters);
    m_Length = empty ? 0 : length;
    m_Owns = false;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
    if (other.m_Length <= 0)
        return;
    m_Text = static_cast<uint16_t*>(
        MallocLabeled(size_t(other.m_Length) * sizeof(uint16_t), 16, kMemUTF16String, 0, __FILE__, __LINE__));
    memcpy(m_Text, other.m_Text, size_t(other.m_Length) * sizeof(uint16_t));
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::FreeOwned()
{
    if (m_Owns && m_Text != nullptr)
        FreeLabeled(m_Text, kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
