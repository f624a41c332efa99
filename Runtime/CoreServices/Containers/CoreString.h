#pragma once

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

// A string of bytes in three machine words. Up to 22 characters live inline, with the length in
// the last byte (top bit clear); a longer text is {data, size, capacity | bit 63} on the heap of
// the memory label `Label`:
//
//   inline: [ c0 .. c21 | NUL | length ]          heap: [ data | size | capacity, bit 63 set ]
//
// Little-endian: bit 63 of the capacity is the top bit of the last byte, which tells the two apart.
template<MemoryLabel Label> class BasicCoreString
{
public:
    using value_type = char;
    using size_type = size_t;
    using iterator = char*;
    using const_iterator = const char*;

    static constexpr size_t npos = static_cast<size_t>(-1);
    static constexpr size_t kInlineCapacity = 22;
    static constexpr size_t kMaxSize = 2147483631;

    // All words zero is the empty inline string.
    BasicCoreString()
        : m_Words {}
    {
    }
    BasicCoreString(const char* text)
        : BasicCoreString(text, strlen(text))
    {
    }
    BasicCoreString(const char* text, size_t length) { InitializeFrom(text, length); }
    explicit BasicCoreString(std::string_view text)
        : BasicCoreString(text.data(), text.size())
    {
    }
    BasicCoreString(size_t count, char c)
    {
        InitializeFrom(nullptr, count);
        memset(data(), c, count);
    }
    // An inline text copies as its three words.
    BasicCoreString(const BasicCoreString& other)
    {
        if (other.IsHeap())
            InitializeFrom(other.data(), other.size());
        else
            memcpy(&m_Words, &other.m_Words, sizeof(m_Words));
    }
    BasicCoreString(BasicCoreString&& other) noexcept
    {
        memcpy(&m_Words, &other.m_Words, sizeof(m_Words));
        other.SetInlineSize(0);
    }
    ~BasicCoreString() { FreeHeap(); }

    BasicCoreString& operator=(const BasicCoreString& other)
    {
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }
    BasicCoreString& operator=(BasicCoreString&& other) noexcept
    {
        if (this != &other)
        {
            FreeHeap();
            memcpy(&m_Words, &other.m_Words, sizeof(m_Words));
            other.SetInlineSize(0);
        }
        return *this;
    }
    BasicCoreString& operator=(const char* text) { return assign(text, strlen(text)); }
    BasicCoreString& operator=(std::string_view text) { return assign(text.data(), text.size()); }

    BasicCoreString& assign(const char* text, size_t length)
    {
        if (length > capacity())
        {
            // The source may lie inside this string.
            BasicCoreString copy(text, length);
            *this = std::move(copy);
            return *this;
        }
        memmove(data(), text, length);
        SetSize(length);
        return *this;
    }

    BasicCoreString& append(const char* text, size_t length)
    {
        size_t oldSize = size();
        if (length > kMaxSize - oldSize)
            ContainerAllocationFailed("CoreString", npos);
        if (oldSize + length > capacity())
        {
            // Keep the source alive across the move of our own storage.
            const char* base = data();
            if (text >= base && text < base + oldSize)
            {
                size_t offset = static_cast<size_t>(text - base);
                Grow(oldSize + length);
                text = data() + offset;
            }
            else
            {
                Grow(oldSize + length);
            }
        }
        // GCC cannot tell, once this is inlined into a caller holding a short string, that
        // the grown storage is on the heap, and warns of a write past the inline buffer.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
        memmove(data() + oldSize, text, length);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        SetSize(oldSize + length);
        return *this;
    }
    BasicCoreString& append(const char* text) { return append(text, strlen(text)); }
    BasicCoreString& append(std::string_view text) { return append(text.data(), text.size()); }
    BasicCoreString& append(size_t count, char c)
    {
        size_t oldSize = size();
        resize(oldSize + count, c);
        return *this;
    }
    BasicCoreString& operator+=(const BasicCoreString& text) { return append(text.data(), text.size()); }
    BasicCoreString& operator+=(const char* text) { return append(text, strlen(text)); }
    BasicCoreString& operator+=(std::string_view text) { return append(text.data(), text.size()); }
    BasicCoreString& operator+=(char c) { return append(&c, 1); }
    void push_back(char c) { append(&c, 1); }
    void pop_back() { SetSize(size() - 1); }

    void reserve(size_t length)
    {
        if (length > capacity())
            Grow(length);
    }
    void resize(size_t length, char c = '\0')
    {
        size_t oldSize = size();
        if (length > capacity())
            Grow(length);
        if (length > oldSize)
            memset(data() + oldSize, c, length - oldSize);
        SetSize(length);
    }
    // For a caller that writes every new character at once (a reader filling it from a stream).
    void resize_uninitialized(size_t length)
    {
        if (length > capacity())
            Grow(length);
        SetSize(length);
    }
    void clear() { SetSize(0); }

    // The heap bit is the top bit of the length byte (little-endian): read as that one byte, so
    // that a look right after an inline length store is forwarded from it instead of stalling.
    bool IsHeap() const { return (static_cast<unsigned char>(Bytes()[kLengthByte]) & 0x80) != 0; }
    size_t size() const { return IsHeap() ? m_Words[1] : static_cast<unsigned char>(Bytes()[kLengthByte]); }
    size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return IsHeap() ? (m_Words[2] & ~kHeapBit) : kInlineCapacity; }
    static constexpr size_t max_size() { return kMaxSize; }
    static constexpr MemoryLabel GetMemoryLabel() { return Label; }

    char* data() { return IsHeap() ? reinterpret_cast<char*>(m_Words[0]) : Bytes(); }
    const char* data() const { return IsHeap() ? reinterpret_cast<const char*>(m_Words[0]) : Bytes(); }
    const char* c_str() const { return data(); }
    operator std::string_view() const { return std::string_view(data(), size()); }

    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    char& operator[](size_t index) { return data()[index]; }
    char operator[](size_t index) const { return data()[index]; }
    char& back() { return data()[size() - 1]; }
    char back() const { return data()[size() - 1]; }

    int compare(std::string_view other) const { return std::string_view(*this).compare(other); }
    size_t find(std::string_view text, size_t from = 0) const { return std::string_view(*this).find(text, from); }
    size_t find(char c, size_t from = 0) const { return std::string_view(*this).find(c, from); }
    size_t rfind(std::string_view text, size_t from = npos) const { return std::string_view(*this).rfind(text, from); }
    size_t rfind(char c, size_t from = npos) const { return std::string_view(*this).rfind(c, from); }
    size_t find_first_of(std::string_view set, size_t from = 0) const
    {
        return std::string_view(*this).find_first_of(set, from);
    }
    size_t find_last_of(std::string_view set, size_t from = npos) const
    {
        return std::string_view(*this).find_last_of(set, from);
    }
    size_t find_first_not_of(std::string_view set, size_t from = 0) const
    {
        return std::string_view(*this).find_first_not_of(set, from);
    }
    bool starts_with(std::string_view prefix) const { return std::string_view(*this).starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return std::string_view(*this).ends_with(suffix); }

    // Clamps like std::string::substr but never throws: a start past the end gives "".
    BasicCoreString substr(size_t from, size_t count = npos) const
    {
        size_t length = size();
        if (from > length)
            from = length;
        return BasicCoreString(data() + from, std::min(count, length - from));
    }
    BasicCoreString& erase(size_t from = 0, size_t count = npos)
    {
        size_t length = size();
        if (from >= length)
            return *this;
        count = std::min(count, length - from);
        memmove(data() + from, data() + from + count, length - from - count);
        SetSize(length - count);
        return *this;
    }
    BasicCoreString& insert(size_t at, std::string_view text)
    {
        at = std::min(at, size());
        BasicCoreString tail(data() + at, size() - at);
        SetSize(at);
        append(text);
        return append(tail.data(), tail.size());
    }
    BasicCoreString& replace(size_t from, size_t count, std::string_view text)
    {
        from = std::min(from, size());
        count = std::min(count, size() - from);
        BasicCoreString tail(data() + from + count, size() - from - count);
        SetSize(from);
        append(text);
        return append(tail.data(), tail.size());
    }

    void swap(BasicCoreString& other) noexcept
    {
        uint64_t words[3];
        memcpy(words, m_Words, sizeof(words));
        memcpy(m_Words, other.m_Words, sizeof(words));
        memcpy(other.m_Words, words, sizeof(words));
    }

    friend bool operator==(const BasicCoreString& a, const BasicCoreString& b)
    {
        return std::string_view(a) == std::string_view(b);
    }
    friend bool operator==(const BasicCoreString& a, std::string_view b) { return std::string_view(a) == b; }
    friend bool operator==(const BasicCoreString& a, const char* b) { return std::string_view(a) == b; }
    friend auto operator<=>(const BasicCoreString& a, const BasicCoreString& b)
    {
        return std::string_view(a) <=> std::string_view(b);
    }
    friend auto operator<=>(const BasicCoreString& a, std::string_view b) { return std::string_view(a) <=> b; }
    friend BasicCoreString operator+(const BasicCoreString& a, std::string_view b)
    {
        BasicCoreString result;
        result.reserve(a.size() + b.size());
        result.append(a.data(), a.size());
        return result.append(b.data(), b.size());
    }
    friend BasicCoreString operator+(std::string_view a, const BasicCoreString& b)
    {
        BasicCoreString result;
        result.reserve(a.size() + b.size());
        result.append(a.data(), a.size());
        return result.append(b.data(), b.size());
    }

    // The capacity a growth to `length` characters reserves, from a current capacity.
    static size_t GrowthCapacity(size_t length, size_t currentCapacity)
    {
        size_t wanted = std::max(length, currentCapacity * 2);
        if (wanted < kInlineCapacity + 1)
            return kInlineCapacity;
        return ((wanted + 1 + 15) & ~size_t(15)) - 1;
    }

private:
    static constexpr uint64_t kHeapBit = uint64_t(1) << 63;
    static constexpr size_t kLengthByte = 23;
    static_assert(std::endian::native == std::endian::little, "the heap bit lies in the length byte");

    char* Bytes() { return reinterpret_cast<char*>(m_Words); }
    const char* Bytes() const { return reinterpret_cast<const char*>(m_Words); }

    void SetInlineSize(size_t length)
    {
        // A longer string is on the heap. Said so, the optimiser no longer sees a write past the
        // inline bytes on the path where a growth just moved the string to the heap.
        if (length > kInlineCapacity)
            __builtin_unreachable();
        Bytes()[length] = '\0';
        Bytes()[kLengthByte] = static_cast<char>(length);
    }
    void SetSize(size_t length)
    {
        if (IsHeap())
        {
            m_Words[1] = length;
            reinterpret_cast<char*>(m_Words[0])[length] = '\0';
        }
        else
        {
            SetInlineSize(length);
        }
    }

    // A fresh string grows from capacity 0, so its first block fits its text.
    void InitializeFrom(const char* text, size_t length)
    {
        if (length > kMaxSize)
            ContainerAllocationFailed("CoreString", length);
        if (length <= kInlineCapacity)
        {
            // Every byte defined, so an inline string copies as plain words.
            m_Words[0] = m_Words[1] = m_Words[2] = 0;
            if (text != nullptr)
                memcpy(Bytes(), text, length);
            SetInlineSize(length);
            return;
        }
        size_t newCapacity = GrowthCapacity(length, 0);
        char* block = Allocate(newCapacity);
        if (text != nullptr)
            memcpy(block, text, length);
        block[length] = '\0';
        m_Words[0] = reinterpret_cast<uint64_t>(block);
        m_Words[1] = length;
        m_Words[2] = newCapacity | kHeapBit;
    }

    void Grow(size_t length)
    {
        if (length > kMaxSize)
            ContainerAllocationFailed("CoreString", length);
        size_t newCapacity = std::min(GrowthCapacity(length, capacity()), ((kMaxSize + 1 + 15) & ~size_t(15)) - 1);
        size_t oldSize = size();
        char* block = nullptr;
        if (IsHeap())
        {
            block = static_cast<char*>(ReallocLabeled(data(), newCapacity + 1, 16, Label, 0, "", __LINE__));
            if (block == nullptr)
                ContainerAllocationFailed("CoreString", newCapacity + 1);
        }
        else
        {
            block = Allocate(newCapacity);
            memcpy(block, Bytes(), oldSize + 1);
        }
        m_Words[0] = reinterpret_cast<uint64_t>(block);
        m_Words[1] = oldSize;
        m_Words[2] = newCapacity | kHeapBit;
    }

    static char* Allocate(size_t newCapacity)
    {
        char* block = static_cast<char*>(MallocLabeled(newCapacity + 1, 16, Label, 0, "", __LINE__));
        if (block == nullptr)
            ContainerAllocationFailed("CoreString", newCapacity + 1);
        return block;
    }

    void FreeHeap()
    {
        if (IsHeap())
        {
            FreeLabeled(reinterpret_cast<void*>(m_Words[0]), Label);
            SetInlineSize(0);
        }
    }

    uint64_t m_Words[3];
};

using CoreString = BasicCoreString<kMemString>;

static_assert(sizeof(CoreString) == 24, "CoreString is three machine words");

template<MemoryLabel Label> struct std::hash<BasicCoreString<Label>>
{
    size_t operator()(const BasicCoreString<Label>& text) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(text));
    }
};
