#pragma once

#include "Runtime/AnimationCore/Constants/BlobArray.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

// How blob members travel in the six transfer kinds. In a stream a pointer is its target inline
// and an array its count and elements; no offset is ever stored. Records that readers (and the
// writer, for null pointers) create come from the allocator the owner put into the transfer's
// user data; nothing is freed one by one.
namespace blob
{
inline constexpr TransferMetaFlags kVector2fMetaFlag = 0x200000;

template<class TransferFunction> constexpr bool kIsStreamRead
    = std::is_same_v<TransferFunction, StreamReadTransfer> || std::is_same_v<TransferFunction, SwappedStreamReadTransfer>;
template<class TransferFunction> constexpr bool kIsTypeTreeRead = std::is_same_v<TransferFunction, TypeTreeReadTransfer>;
template<class TransferFunction> constexpr bool kIsTreeBuild = std::is_same_v<TransferFunction, TypeTreeBuildTransfer>;
template<class TransferFunction> constexpr bool kIsStreamWrite = std::is_same_v<TransferFunction, StreamWriteTransfer>;
template<class TransferFunction> constexpr bool kIsRemap = std::is_same_v<TransferFunction, PPtrRemapTransfer>;

// Elements stored exactly as in memory (after a swap of each 4-byte word): one bulk copy each way.
template<class T> constexpr bool kIsPlainElement
    = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, float>
    || std::is_same_v<T, Vector2f>;

// The fewest stream bytes an element takes; a stored count is bounded by the bytes left with it.
template<class T> constexpr size_t MinimumElementBytes()
{
    if constexpr (kIsPlainElement<T>)
        return sizeof(T);
    else
        return 4;
}

// A stored blob size is a hint for one reservation; a blob takes at most a few times its stream
// bytes in memory, so a size beyond this many times the bytes left is damage and is not reserved.
inline constexpr size_t kMaximumBlobBytesPerStreamByte = 16;

template<class TransferFunction> size_t ReservableBlobSize(TransferFunction& transfer, uint32_t storedSize)
{
    if constexpr (TransferFunction::kIsReading)
    {
        if (storedSize / kMaximumBlobBytesPerStreamByte > transfer.GetCursor().GetBytesLeft())
            return 0;
    }
    return storedSize;
}

template<class TransferFunction> animrt::memory::Allocator& AllocatorOf(TransferFunction& transfer)
{
    return *static_cast<animrt::memory::Allocator*>(transfer.GetUserData());
}

template<class T> T* NewRecord(animrt::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    std::memset(memory, 0, sizeof(T));
    return new (memory) T();
}

// count zero-filled elements, each given its type's defaults (null for none).
template<class T> T* NewElements(animrt::memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(size_t(count) * sizeof(T), alignof(T)));
    std::memset(static_cast<void*>(elements), 0, size_t(count) * sizeof(T));
    if constexpr (!std::is_trivially_default_constructible_v<T>)
    {
        for (uint32_t i = 0; i < count; ++i)
            new (elements + i) T();
    }
    return elements;
}

template<class TransferFunction, class T> void TransferPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name);

template<class TransferFunction, class T> void TransferElement(TransferFunction& transfer, T& element, const char* name)
{
    if constexpr (IsOffsetPtrType<T>::value)
        TransferPtr(transfer, element, name);
    else if constexpr (std::is_same_v<T, Vector2f>)
    {
        Vector2fTransferProxy proxy {element};
        transfer.Transfer(proxy, name, kVector2fMetaFlag);
    }
    else
        transfer.Transfer(element, name);
}

template<class TransferFunction, class T> void TransferPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name)
{
    if constexpr (kIsRemap<TransferFunction>)
        return;
    else if constexpr (kIsTreeBuild<TransferFunction>)
    {
        // Described from a default record: the blob itself is left alone.
        transfer.BeginTransfer(name, "OffsetPtr", &pointer, 0);
        T record;
        transfer.Transfer(record, "data");
        transfer.EndTransfer();
    }
    else
    {
        // Readers fill a record in place; the writer writes a default one for a missing record, so
        // that a written blob holds every record its structure calls for.
        if (pointer.IsNull())
            pointer.Set(NewRecord<T>(AllocatorOf(transfer)));
        if constexpr (kIsTypeTreeRead<TransferFunction>)
        {
            if (transfer.BeginTransfer(name, "OffsetPtr", nullptr, true) == kNotFound)
                return;
            transfer.Transfer(*pointer, "data");
            transfer.EndTransfer();
        }
        else
            transfer.Transfer(*pointer, "data");
    }
}

template<class TransferFunction, class T> void ReadPlainElements(TransferFunction& transfer, T* elements, uint32_t count)
{
    transfer.ReadBytes(elements, size_t(count) * sizeof(T));
    if constexpr (std::is_same_v<T, bool>)
    {
        // Any stored byte other than 0 is true; a bool never holds another value.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(elements);
        for (uint32_t i = 0; i < count; ++i)
            bytes[i] = bytes[i] != 0 ? 1 : 0;
    }
    else if constexpr (TransferFunction::kSwapsBytes)
    {
        uint32_t* words = reinterpret_cast<uint32_t*>(elements);
        for (size_t i = 0; i < size_t(count) * sizeof(T) / 4; ++i)
            SwapEndianBytes(words[i]);
    }
}

template<class TransferFunction, class T> void DescribeArray(TransferFunction& transfer, const char* name, const char* type, const void* address)
{
    transfer.BeginTransfer(name, type, address, 0);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    T element {};
    TransferElement(transfer, element, "data");
    transfer.EndArrayTransfer();
    // A byte array is padded to 4 inside the vector as well as after it.
    if constexpr (std::is_same_v<T, bool>)
        transfer.Align();
    transfer.EndTransfer();
}

// A BlobArray: "vector" in the type tree; in a stream the count, then the elements.
template<class TransferFunction, class T> void TransferArray(TransferFunction& transfer, BlobArray<T>& array, const char* name)
{
    if constexpr (kIsRemap<TransferFunction>)
        return;
    else if constexpr (kIsTreeBuild<TransferFunction>)
        DescribeArray<TransferFunction, T>(transfer, name, CommonString::kVector, &array);
    else if constexpr (kIsStreamWrite<TransferFunction>)
    {
        transfer.Transfer(array.count, "size");
        if constexpr (kIsPlainElement<T>)
            transfer.GetCursor().WriteBulk(array.begin(), size_t(array.count) * sizeof(T));
        else
        {
            for (T& element : array)
                TransferElement(transfer, element, "data");
        }
    }
    else if constexpr (kIsStreamRead<TransferFunction>)
    {
        // Earlier storage stays in the allocator: a re-read never writes into the old elements.
        const uint32_t count = uint32_t(transfer.ReadCount(MinimumElementBytes<T>()));
        array.Set(NewElements<T>(AllocatorOf(transfer), count), count);
        if constexpr (kIsPlainElement<T>)
            ReadPlainElements(transfer, array.begin(), count);
        else
        {
            for (T& element : array)
                TransferElement(transfer, element, "data");
        }
    }
    else
    {
        static_assert(kIsTypeTreeRead<TransferFunction>, "not a blob transfer kind");
        if (transfer.BeginTransfer(name, CommonString::kVector, nullptr, true) == kNotFound)
            return;
        int32_t count = int32_t(array.count);
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            array.Set(NewElements<T>(AllocatorOf(transfer), uint32_t(count)), uint32_t(count));
            for (T& element : array)
                TransferElement(transfer, element, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
}

// A member of fixed capacity: "staticvector" over an ordinary array. Written with the capacity as
// the count; a stored count above the capacity fills the capacity and steps over the rest, so the
// fields after it are read from where they stand.
template<class TransferFunction, class T, size_t N> void TransferFixedArray(TransferFunction& transfer, T (&elements)[N], const char* name)
{
    if constexpr (kIsRemap<TransferFunction>)
        return;
    else if constexpr (kIsTreeBuild<TransferFunction>)
        DescribeArray<TransferFunction, T>(transfer, name, "staticvector", elements);
    else if constexpr (kIsStreamWrite<TransferFunction>)
    {
        uint32_t count = uint32_t(N);
        transfer.Transfer(count, "size");
        for (T& element : elements)
            transfer.Transfer(element, "data");
    }
    else if constexpr (kIsStreamRead<TransferFunction>)
    {
        const uint32_t count = uint32_t(transfer.ReadCount(MinimumElementBytes<T>()));
        const uint32_t kept = std::min<uint32_t>(count, uint32_t(N));
        for (uint32_t i = 0; i < kept; ++i)
            transfer.Transfer(elements[i], "data");
        for (uint32_t i = kept; i < count; ++i)
        {
            T surplus {};
            transfer.Transfer(surplus, "data");
        }
    }
    else
    {
        static_assert(kIsTypeTreeRead<TransferFunction>, "not a blob transfer kind");
        if (transfer.BeginTransfer(name, "staticvector", nullptr, true) == kNotFound)
            return;
        int32_t count = int32_t(N);
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            const uint32_t kept = std::min<uint32_t>(uint32_t(count), uint32_t(N));
            for (uint32_t i = 0; i < kept; ++i)
                transfer.Transfer(elements[i], "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
}
} // namespace blob
