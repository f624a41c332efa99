/*
 * Gives a handle either a pointer into the constant name buffer or a share of a counted heap copy.
 * Assignment from a text tries the common names first and allocates only when none matches;
 * assignment from a handle just adds a share. IsHeapCopy() decides whether the count is touched,
 * since common strings have no header to count in. The last handle to let go frees the block under
 * the label kept in its header.
 */
#include "Runtime/CoreServices/Strings/SharedNameString.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/CommonStringTable.h"

#include <atomic>
#include <cstring>

namespace
{
// The text starts this many bytes into the block, so freeing has to go back to the header address.
constexpr size_t kHeaderSize = sizeof(uint32_t);
constexpr uint32_t kCountMask = 0xFFFF;

inline uint32_t* HeaderOf(const char* text)
{
    return reinterpret_cast<uint32_t*>(const_cast<char*>(text) - kHeaderSize);
}

// Adds one share. The count saturates at 0xFFFF instead of carrying into the label bits; a
// saturated copy is never freed (it no longer knows how many handles hold it).
void Retain(const char* text)
{
    std::atomic_ref<uint32_t> header(*HeaderOf(text));
    uint32_t value = header.load(std::memory_order_relaxed);
    while ((value & kCountMask) != kCountMask
        && !header.compare_exchange_weak(value, value + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

void Unretain(const char* text)
{
    uint32_t* headerAddress = HeaderOf(text);
    std::atomic_ref<uint32_t> header(*headerAddress);
    uint32_t value = header.load(std::memory_order_relaxed);
    do
    {
        // Checked again on each round, because a failed exchange reloads the value and another
        // thread may have saturated the count meanwhile.
        if ((value & kCountMask) == kCountMask)
            return;
    } while (!header.compare_exchange_weak(value, value - 1, std::memory_order_acq_rel, std::memory_order_relaxed));
    // The value still holds the count from before the decrement, so 1 means this was the last
    // share.
    if ((value & kCountMask) == 1)
        FreeLabeled(headerAddress, MemoryLabel(value >> 16));
}
} // namespace

SharedNameString::SharedNameString()
    : m_Text(CommonString::kEmpty)
{
}

SharedNameString::SharedNameString(const char* text, MemoryLabel label)
    : m_Text(nullptr)
{
    assign(text, label);
}

SharedNameString::SharedNameString(const SharedNameString& other)
    : m_Text(other.m_Text)
{
    if (IsHeapCopy())
        Retain(m_Text);
}

SharedNameString& SharedNameString::operator=(const SharedNameString& other)
{
    assign(other);
    return *this;
}

SharedNameString::~SharedNameString()
{
    Release();
}

bool SharedNameString::IsCommon() const
{
    return IsCommonString(m_Text);
}

void SharedNameString::assign(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr)
        return;
    if (const char* common = FindCommonString(GetCommonStringTable(), text))
    {
        m_Text = common;
        return;
    }
    // An empty text that the lookup did not answer still gets the constant, so it never costs a
    // heap block.
    if (text[0] == '\0')
    {
        m_Text = CommonString::kEmpty;
        return;
    }
    const size_t length = strlen(text);
    char* block = static_cast<char*>(MallocLabeled(length + 1 + kHeaderSize, 16, label, 0, __FILE__, __LINE__));
    // Count 1 in the low half, label in the high half: label 5 gives 0x00050001.
    const uint32_t header = 1u | uint32_t(label) << 16;
    memcpy(block, &header, kHeaderSize);
    memcpy(block + kHeaderSize, text, length + 1);
    m_Text = block + kHeaderSize;
}

void SharedNameString::assign(const SharedNameString& other)
{
    // Equal pointers mean this handle already has its share, so the count can stay as it is.
    if (this == &other || m_Text == other.m_Text)
        return;
    // Take the new share first: `other` may be the last holder reached through this one.
    const char* text = other.m_Text;
    if (text != nullptr && !IsCommonString(text))
        Retain(text);
    Release();
    m_Text = text;
}

void SharedNameString::Release()
{
    if (IsHeapCopy())
        Unretain(m_Text);
    // Null is not a heap copy, so a second Release() or the destructor afterwards gives back
    // nothing twice.
    m_Text = nullptr;
}

// Only for the text of a live heap copy: a common string has no header in front of it.
uint32_t SharedNameString::GetReferenceCount(const char* text)
{
    return std::atomic_ref<uint32_t>(*HeaderOf(text)).load() & kCountMask;
}

MemoryLabel SharedNameString::GetLabel(const char* text)
{
    return MemoryLabel(std::atomic_ref<uint32_t>(*HeaderOf(text)).load() >> 16);
}
