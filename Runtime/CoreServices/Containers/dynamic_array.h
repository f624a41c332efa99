#pragma once

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A growable array whose storage is allocated with its own memory label. It may also refer to
// memory owned elsewhere (a buffer inside a file image, for example): such storage is never freed
// and is copied into an owned block before the array grows. An Alignment above the element's
// starts the storage it allocates on such a boundary (a cache line, for an array walked often);
// 0, the default, is the element's (which an incomplete element type cannot name yet).
template<typename T, size_t Alignment = 0> class dynamic_array
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label)
        : m_Label(label)
    {
    }
    explicit dynamic_array(size_t count, MemoryLabel label = kMemDynamicArray)
        : m_Label(label)
    {
        resize_initialized(count);
    }
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArray)
        : m_Label(label)
    {
        resize_initialized(count, value);
    }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArray)
        : m_Label(label)
    {
        assign(values.begin(), values.end());
    }
    // For element types a label converts to (integers), braces around a label alone would pick
    // the list constructor and make a one-element array; this exact match makes that an error.
    dynamic_array(std::initializer_list<MemoryLabel>)
        requires(std::is_convertible_v<MemoryLabel, T> && !std::is_same_v<T, MemoryLabel>)
    = delete;
    dynamic_array(const dynamic_array& other)
        : m_Label(other.m_Label)
    {
        assign(other.begin(), other.end());
    }
    dynamic_array(dynamic_array&& other) noexcept { swap(other); }
    ~dynamic_array()
    {
        std::destroy_n(m_Data, m_Size);
        if (owns_data() && m_Data != nullptr)
            FreeLabeled(m_Data, m_Label);
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            dynamic_array discarded(std::move(*this));
            swap(other);
        }
        return *this;
    }

    // Refers to [begin, end) without owning it.
    void assign_external(T* begin, T* end)
    {
        static_assert(std::is_trivially_copyable_v<T>, "external storage holds plain data");
        clear_dealloc();
        m_Data = begin;
        m_Size = static_cast<size_t>(end - begin);
        m_Capacity = m_Size | kExternalBit;
    }

    template<typename Iterator> void assign(Iterator first, Iterator last)
    {
        clear();
        size_t count = static_cast<size_t>(std::distance(first, last));
        if (count > capacity())
            reserve(count);
        std::uninitialized_copy(first, last, m_Data);
        m_Size = count;
    }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    const_iterator cbegin() const { return m_Data; }
    const_iterator cend() const { return m_Data + m_Size; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    // The capacity in elements, without the external-storage bit.
    size_t capacity() const { return m_Capacity & ~kExternalBit; }
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }
    // Only an array without storage may change its label: its blocks must be freed with theirs.
    void set_memory_label(MemoryLabel label)
    {
        if (m_Data == nullptr)
            m_Label = label;
    }

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    T& push_back(const T& value) { return emplace_back(value); }
    T& push_back(T&& value) { return emplace_back(std::move(value)); }
    template<typename... Args> T& emplace_back(Args&&... args)
    {
        if (m_Size + 1 > capacity())
        {
            // The argument may live in this array: build it before the storage moves.
            T value(std::forward<Args>(args)...);
            grow();
            return *new (m_Data + m_Size++) T(std::move(value));
        }
        return *new (m_Data + m_Size++) T(std::forward<Args>(args)...);
    }
    // A new last element left uninitialised, for a record whose every field the caller writes in
    // place: emplace_back() would zero it and store its member initialisers first, and a loop
    // that fills thousands of them pays for each store twice. Only for plain aggregates, whose
    // lifetime the storage begins by itself.
    T& emplace_back_uninitialized()
    {
        static_assert(std::is_aggregate_v<T> && std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (m_Size + 1 > capacity())
            grow();
        return m_Data[m_Size++];
    }
    void pop_back()
    {
        --m_Size;
        std::destroy_at(m_Data + m_Size);
    }

    void clear()
    {
        std::destroy_n(m_Data, m_Size);
        m_Size = 0;
    }
    // Frees the storage too.
    void clear_dealloc()
    {
        clear();
        if (owns_data() && m_Data != nullptr)
            FreeLabeled(m_Data, m_Label);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    void resize_initialized(size_t count, const T& value = T())
    {
        if (count > capacity())
            reserve(count);
        if (count > m_Size)
            std::uninitialized_fill(m_Data + m_Size, m_Data + count, value);
        else
            std::destroy(m_Data + count, m_Data + m_Size);
        m_Size = count;
    }
    // New elements are left uninitialised; only for trivially constructible elements.
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
        if (count > capacity())
            reserve(count);
        m_Size = count;
    }

    void reserve(size_t count)
    {
        if (count <= capacity())
            return;
        reallocate(count);
    }
    void shrink_to_fit()
    {
        if (owns_data() && capacity() != m_Size)
        {
            if (m_Size == 0)
                clear_dealloc();
            else
                reallocate(m_Size);
        }
    }

    iterator insert(const_iterator position, const T& value)
    {
        size_t index = static_cast<size_t>(position - m_Data);
        // One element needs no staging array: a copy on the stack survives the storage moving
        // (the value may lie inside this array), and sorted tables insert one at a time.
        T copy(value);
        if (m_Size + 1 > capacity())
            reserve(std::max(m_Size + 1, capacity() * 2));
        T* at = m_Data + index;
        if (index == m_Size)
            new (at) T(std::move(copy));
        else
        {
            new (m_Data + m_Size) T(std::move(m_Data[m_Size - 1]));
            std::move_backward(at, m_Data + m_Size - 1, m_Data + m_Size);
            *at = std::move(copy);
        }
        ++m_Size;
        return at;
    }
    template<typename Iterator> iterator insert(const_iterator position, Iterator first, Iterator last)
    {
        size_t index = static_cast<size_t>(position - m_Data);
        size_t count = static_cast<size_t>(std::distance(first, last));
        if (count == 0)
            return m_Data + index;
        // A source outside this array is copied straight in; one inside it is staged first, as
        // growing or opening the gap would move it. Staging every insert cost a block from the
        // heap per call, most of what appending a short run of bytes costs.
        if constexpr (std::contiguous_iterator<Iterator>)
        {
            const auto* source = std::to_address(first);
            const auto from = reinterpret_cast<uintptr_t>(source);
            const auto to = reinterpret_cast<uintptr_t>(source + count);
            const auto begin = reinterpret_cast<uintptr_t>(m_Data);
            const auto end = reinterpret_cast<uintptr_t>(m_Data + m_Size);
            if (to <= begin || from >= end)
                return place(index, count, first);
        }
        dynamic_array inserted(m_Label);
        inserted.assign(first, last);
        return place(index, count, std::make_move_iterator(inserted.begin()));
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        T* from = m_Data + (first - m_Data);
        T* to = m_Data + (last - m_Data);
        T* newEnd = std::move(to, end(), from);
        std::destroy(newEnd, end());
        m_Size = static_cast<size_t>(newEnd - m_Data);
        return from;
    }
    // Removes one element by moving the last one into its place; order is not kept.
    void erase_swap_back(iterator position)
    {
        if (position != end() - 1)
            *position = std::move(back());
        pop_back();
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    friend bool operator==(const dynamic_array& a, const dynamic_array& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    static constexpr size_t kExternalBit = size_t(1) << 63;
    static constexpr size_t kAlignment = Alignment < alignof(T) ? alignof(T) : Alignment;

    void grow() { reserve(m_Capacity == 0 ? 1 : capacity() * 2); }

    // Opens a gap of `count` at `index` and fills it from `source`, which does not lie in this array.
    template<typename Iterator> iterator place(size_t index, size_t count, Iterator source)
    {
        if (m_Size + count > capacity())
            reserve(std::max(m_Size + count, capacity() * 2));
        T* at = m_Data + index;
        size_t tail = m_Size - index;
        if (tail > 0)
        {
            // Open the gap from the back: the last `count` slots are raw memory.
            size_t moveIntoRaw = std::min(tail, count);
            std::uninitialized_move(
                m_Data + m_Size - moveIntoRaw, m_Data + m_Size, m_Data + m_Size + count - moveIntoRaw);
            std::move_backward(at, m_Data + m_Size - moveIntoRaw, m_Data + m_Size + count - moveIntoRaw);
            size_t assignedSlots = std::min(tail, count);
            std::copy_n(source, assignedSlots, at);
            std::uninitialized_copy_n(std::next(source, std::ptrdiff_t(assignedSlots)), count - assignedSlots, at + assignedSlots);
        }
        else
        {
            std::uninitialized_copy_n(source, count, at);
        }
        m_Size += count;
        return at;
    }

    static size_t ByteSize(size_t count)
    {
        size_t bytes = 0;
        if (__builtin_mul_overflow(count, sizeof(T), &bytes))
            ContainerAllocationFailed("dynamic_array", SIZE_MAX);
        return bytes;
    }

    void reallocate(size_t count)
    {
        size_t bytes = ByteSize(count);
        T* block = nullptr;
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            if (owns_data() && m_Data != nullptr)
                block = static_cast<T*>(ReallocLabeled(m_Data, bytes, kAlignment, m_Label, 0, "", __LINE__));
            else
            {
                // External storage is only read: its owner keeps it.
                block = static_cast<T*>(MallocLabeled(bytes, kAlignment, m_Label, 0, "", __LINE__));
                if (block != nullptr && m_Size != 0)
                    memcpy(static_cast<void*>(block), m_Data, m_Size * sizeof(T));
            }
            if (block == nullptr)
                ContainerAllocationFailed("dynamic_array", bytes);
        }
        else
        {
            block = static_cast<T*>(MallocLabeled(bytes, kAlignment, m_Label, 0, "", __LINE__));
            if (block == nullptr)
                ContainerAllocationFailed("dynamic_array", bytes);
            std::uninitialized_move(m_Data, m_Data + m_Size, block);
            std::destroy_n(m_Data, m_Size);
            if (m_Data != nullptr)
                FreeLabeled(m_Data, m_Label);
        }
        m_Data = block;
        m_Capacity = count;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

static_assert(sizeof(dynamic_array<int>) == 32, "dynamic_array is {data, label, size, capacity}");
