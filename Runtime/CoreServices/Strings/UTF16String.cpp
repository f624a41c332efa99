/*
 * Holds UTF-16 units that are either owned, by conversion or copy, or borrowed from elsewhere.
 * m_Owns tells the two apart and alone decides whether FreeOwned() gives the buffer back. A copy
 * is always owned, even when its source only borrows, so it can outlive the source's buffer.
 */
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

#include <cstring>

UTF16String::UTF16String(std::string_view utf8)
{
    if (utf8.empty())
        return;
    // Every unit comes from at least one byte, so byte count units always suffice.
    m_Text = static_cast<uint16_t*>(
        MallocLabeled(utf8.size() * sizeof(uint16_t), 16, kMemUTF16String, 0, __FILE__, __LINE__));
    m_Owns = true;
    const int written = ConvertUTF8ToUTF16(utf8, m_Text);
    // After a failed conversion the buffer stays owned, so the destructor still frees it.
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
    // The cast only lets both kinds share one field; borrowed characters are not written through
    // it here.
    m_Text = empty ? nullptr : const_cast<uint16_t*>(characters);
    m_Length = empty ? 0 : length;
    m_Owns = false;
}

void UTF16String::CopyFrom(const UTF16String& other)
{
    // Overwrites the fields without freeing, so an owned buffer must be released before the call,
    // as operator= does.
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
