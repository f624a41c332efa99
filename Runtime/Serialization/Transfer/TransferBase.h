#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CommonStringTable.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

using TransferFlags = uint32_t;
using TransferMetaFlags = uint32_t;

enum TransferFlagBits : TransferFlags
{
    kTransferPersistentReferences = 0x1, // references as file-local ids, else raw instance ids
    kTransferIgnoreUnnumberedFields = 0x20, // the tree builder numbers no 0x1000 field
    kTransferReadFromSerializedFile = 0x100,
    kTransferSwapEndian = 0x200, // the type-tree reader byte-swaps every value
    kTransferBuildForComparison = 0x2000,
    kTransferSkipHierarchyLinks = 0x4000, // cloning rebuilds game object and transform links itself
    kTransferLoadingThreadProduce = 0x800000,
    kTransferBuiltinResource = 0x1000000,
    kTransferSkipCompressedCurves = 0x2000000, // a compressed clip leaves its rotation curves out
    kTransferReadCloneCopy = 0x10000000,
};

enum TransferMetaFlagBits : TransferMetaFlags
{
    kMetaHideInEditor = 0x1,
    kMetaStrongReference = 0x40,
    kMetaUnnumbered = 0x1000,
    kMetaAlignBytes = 0x4000,
    kMetaAnyChildAligned = 0x8000,
};

// Where a type-tree lookup found its field (TypeTreeReadTransfer::BeginTransfer).
enum TypeTreeMatch : int
{
    kNotFound = 0,
    kMatchesType = 1,
    kFastPathMatchesType = 2,
    kNeedConversion = -1,
};

template<class T> inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) == 2)
    {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        std::memcpy(&value, &bits, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, 8);
    }
}

// What the transfer kinds dispatch on. A struct or class that is not one of these provides
// `template<class T> void Transfer(T&)` and `static const char* GetTypeString()`.
template<class T> inline constexpr bool kIsBasicTransferType = std::is_arithmetic_v<T> && sizeof(T) <= 8;

// Basic values whose stream bytes equal their bytes in memory, so arrays of them move in one copy
// (a bool is normalised to 0 or 1 when read).
template<class T> inline constexpr bool kIsBulkTransferType = kIsBasicTransferType<T> && !std::is_same_v<T, bool>;

template<class T> struct IsCoreStringType : std::false_type
{
};
template<MemoryLabel L> struct IsCoreStringType<BasicCoreString<L>> : std::true_type
{
};
template<class T> struct IsDynamicArrayType : std::false_type
{
};
template<class T> struct IsDynamicArrayType<dynamic_array<T>> : std::true_type
{
};
// Associative containers travel as their pairs in key order; a multimap keeps equal keys.
template<class T> struct IsMapType : std::false_type
{
};
template<class K, class V, class C, class A> struct IsMapType<std::map<K, V, C, A>> : std::true_type
{
    using Element = std::pair<K, V>;
};
template<class K, class V, class C, class A> struct IsMapType<std::multimap<K, V, C, A>> : std::true_type
{
    using Element = std::pair<K, V>;
};
template<class T> struct IsPairType : std::false_type
{
};
template<class A, class B> struct IsPairType<std::pair<A, B>> : std::true_type
{
};
template<class T> struct IsPPtrType : std::false_type
{
};
template<class T> struct IsPPtrType<PPtr<T>> : std::true_type
{
    using Element = T;
};

template<class T> constexpr const char* BasicTypeName()
{
    if constexpr (std::is_same_v<T, bool>)
        return CommonString::kBool;
    else if constexpr (std::is_same_v<T, char>)
        return CommonString::kChar;
    else if constexpr (std::is_same_v<T, int8_t>)
        return CommonString::kSInt8;
    else if constexpr (std::is_same_v<T, uint8_t>)
        return CommonString::kUInt8;
    else if constexpr (std::is_same_v<T, int16_t>)
        return CommonString::kSInt16;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return CommonString::kUInt16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return CommonString::kInt;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return CommonString::kUnsignedInt;
    else if constexpr (std::is_same_v<T, float>)
        return CommonString::kFloat;
    else if constexpr (std::is_same_v<T, double>)
        return CommonString::kDouble;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 8)
        return CommonString::kSInt64;
    else
    {
        static_assert(std::is_unsigned_v<T> && sizeof(T) == 8, "not a basic transfer type");
        return CommonString::kUInt64;
    }
}

template<class T> const char* TypeNameOf()
{
    if constexpr (kIsBasicTransferType<T>)
        return BasicTypeName<T>();
    else if constexpr (IsCoreStringType<T>::value)
        return CommonString::kString;
    else if constexpr (IsDynamicArrayType<T>::value)
        return CommonString::kVector;
    else if constexpr (IsMapType<T>::value)
        return CommonString::kMap;
    else if constexpr (IsPairType<T>::value)
        return CommonString::kPair;
    else if constexpr (IsPPtrType<T>::value)
    {
        // Built once per referenced class, in static storage: the player may end without static
        // destructors, and a heap copy of a long name would then count as leaked.
        static char name[128];
        static const bool built = [] {
            std::snprintf(name, sizeof(name), "PPtr<%s>", IsPPtrType<T>::Element::kClassName);
            return true;
        }();
        (void)built;
        return name;
    }
    else
        return T::GetTypeString();
}

// The fewest stream bytes one element can take; a stored count is checked against it before any
// buffer is sized.
template<class T> constexpr size_t MinimumStreamedSize()
{
    if constexpr (kIsBasicTransferType<T>)
        return sizeof(T);
    else if constexpr (IsCoreStringType<T>::value || IsDynamicArrayType<T>::value || IsMapType<T>::value)
        return 4;
    else if constexpr (IsPairType<T>::value)
        return MinimumStreamedSize<typename T::first_type>() + MinimumStreamedSize<typename T::second_type>();
    else if constexpr (IsPPtrType<T>::value)
        return 12;
    else if constexpr (requires { T::kMinimumStreamedSize; })
        return T::kMinimumStreamedSize; // a record that states its least stream size
    else
        return 1;
}

// Whether a value of the type can hold an object reference (PPtrRemapTransfer skips the others).
template<class T> constexpr bool MayHoldReferences()
{
    if constexpr (kIsBasicTransferType<T> || IsCoreStringType<T>::value)
        return false;
    else if constexpr (IsPairType<T>::value)
        return MayHoldReferences<typename T::first_type>() || MayHoldReferences<typename T::second_type>();
    else
        return true;
}
