#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"

#include <cstdint>

// An object name in one pointer. A common string (CommonStringTable) is shared from the constant
// buffer and never copied or counted; any other text is one heap copy shared by every handle
// that holds it:
//
//   [ count (16 bits) | label (16 bits) ][ text ... NUL ]
//                                         ^ the handle points here
//
// Counting is atomic, so handles may be copied and released on several threads; one handle is
// not itself synchronised. A copy shared by 65535 handles stays at that count and is never freed.
class SharedNameString
{
public:
    // The empty common string.
    SharedNameString();
    SharedNameString(const char* text, MemoryLabel label);
    SharedNameString(const SharedNameString& other);
    SharedNameString& operator=(const SharedNameString& other);
    ~SharedNameString();

    void assign(const char* text, MemoryLabel label);
    void assign(const SharedNameString& other);
    // Drops this handle's share; the pointer becomes null (c_str() then answers "").
    void Release();

    const char* c_str() const { return m_Text != nullptr ? m_Text : ""; }
    bool IsCommon() const;
    bool IsHeapCopy() const { return m_Text != nullptr && !IsCommon(); }

    static constexpr uint32_t kMaxReferenceCount = 0xFFFF;
    // Test access to a heap copy's header.
    static uint32_t GetReferenceCount(const char* text);
    static MemoryLabel GetLabel(const char* text);

private:
    const char* m_Text;
};

static_assert(sizeof(SharedNameString) == sizeof(void*));
