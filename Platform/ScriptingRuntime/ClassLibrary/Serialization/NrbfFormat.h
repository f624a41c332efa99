#pragma once

#include <cstdint>

// The record grammar of the binary object-stream format (MS-NRBF) as far as object graphs use it:
// record, member-type and primitive-type codes, and the bounds a reader of outside bytes keeps.
namespace managed::nrbf
{
enum class RecordType : uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryArray's shape; only single-dimensional arrays from index 0 are read or written.
constexpr uint8_t kBinaryArraySingle = 0;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

// What a stream from outside may ask of the reader; anything beyond fails the read. The counts
// are far above what the game's files hold (two worlds of 21 records take under 150 objects).
struct ReadLimits
{
    int32_t maxObjects = 1 << 16;
    // Array elements over the whole stream, runs of nulls included.
    int64_t maxElements = 1 << 20;
    int32_t maxMembers = 1024;
    int32_t maxStringBytes = 1 << 20;
    // Class records written inside other records' member values.
    int32_t maxDepth = 32;
};
} // namespace managed::nrbf
