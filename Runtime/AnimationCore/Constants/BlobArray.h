#pragma once

#include "Runtime/Serialization/Blobs/OffsetPtr.h"

#include <cstddef>
#include <cstdint>

// The array member of every blob record: a count and a self-relative pointer to the first of
// count contiguous elements (null when the count is 0). Both live in the blob's allocator.
template<class T> struct BlobArray
{
    using element_type = T;

    uint32_t count = 0;
    OffsetPtr<T> data;

    uint32_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() const { return data.Get(); }
    T* end() const { return data.Get() + count; }
    T& operator[](size_t index) const { return data.Get()[index]; }
    void Set(T* elements, uint32_t elementCount)
    {
        count = elementCount;
        data.Set(elementCount != 0 ? elements : nullptr);
    }
};
static_assert(sizeof(BlobArray<float>) == 16);

template<class T> struct IsBlobArrayType
{
    static constexpr bool value = false;
};
template<class T> struct IsBlobArrayType<BlobArray<T>>
{
    static constexpr bool value = true;
};
