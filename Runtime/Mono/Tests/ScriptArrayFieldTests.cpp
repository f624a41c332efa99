#include "Platform/ScriptingRuntime/Array.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldSupport.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace MonoTests
{
namespace
{
template<class T> managed::ArrayOf<T>* NewArrayOf(std::initializer_list<T> values)
{
    auto* array = managed::ArrayOf<T>::New(int64_t(values.size()));
    size_t i = 0;
    for (const T& value : values)
        array->Data()[i++] = value;
    return array;
}

// Capacity 4, size 2: only the size is stored.
managed::List<int32_t>* NewSevenEightList()
{
    auto* list = static_cast<managed::List<int32_t>*>(
        NewConstructedScriptObject(ScriptingClassFromType(ScriptingFieldGetType(
            ScriptingClassGetFieldByName(FieldTestClass("FieldArrayScript"), "list")))));
    list->Add(7);
    list->Add(8);
    return list;
}

FieldArrayScript* NewFilledArrayScript()
{
    auto* script = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    script->flags = NewArrayOf<bool>({true, false, true});
    script->signedBytes = NewArrayOf<int8_t>({-1, 2, 3});
    script->shorts = NewArrayOf<uint16_t>({0x1234});
    script->numbers = NewArrayOf<int32_t>({});
    script->names = NewArrayOf<managed::String*>({ScriptingStringNewLength("ab\0cd", 5), nullptr});
    script->list = NewSevenEightList();
    return script;
}

std::vector<uint8_t> FilledArrayScriptBytes()
{
    return StreamBytes()
        .Int32(3)
        .Byte(1)
        .Byte(0)
        .Byte(1)
        .Align()
        .Int32(3)
        .Byte(0xFF)
        .Byte(2)
        .Byte(3)
        .Align()
        .Int32(1)
        .Byte(0x34)
        .Byte(0x12)
        .Align()
        .Int32(0)
        .Int32(2)
        .String("ab")
        .String("")
        .Int32(0)
        .Int32(2)
        .Int32(7)
        .Int32(8)
        .Get();
}
} // namespace

TEST(ScriptArrayFields, StreamLayoutPadsSmallElementsAndWritesListSizes)
{
    // sbyte[3] and ushort[1] take 8 bytes each, int[0] 4; a null array is an empty one; a string
    // stops at its NUL and a null string is empty; a list stores its size, not its capacity.
    ScriptingClassPtr klass = FieldTestClass("FieldArrayScript");
    EXPECT_EQ(WriteScriptFields(NewFilledArrayScript(), klass), FilledArrayScriptBytes());
}

TEST(ScriptArrayFields, ReadingFillsNullFieldsAndKeepsArraysOfTheStoredLength)
{
    ScriptingClassPtr klass = FieldTestClass("FieldArrayScript");
    const std::vector<uint8_t> bytes = FilledArrayScriptBytes();

    auto* fresh = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    EXPECT_EQ(ReadScriptFields<StreamReadTransfer>(fresh, klass, bytes), bytes.size());
    ASSERT_NE(fresh->flags, nullptr);
    EXPECT_EQ(fresh->flags->GetLength(), 3u);
    EXPECT_TRUE(fresh->flags->Data()[2]);
    EXPECT_EQ(fresh->signedBytes->Data()[0], -1);
    EXPECT_EQ(fresh->shorts->Data()[0], 0x1234);
    ASSERT_NE(fresh->numbers, nullptr);
    EXPECT_EQ(fresh->numbers->GetLength(), 0u);
    ASSERT_NE(fresh->names->Data()[1], nullptr);
    EXPECT_EQ(Managed(fresh->names->Data()[0]), "ab");
    EXPECT_EQ(Managed(fresh->names->Data()[1]), "");
    ASSERT_NE(fresh->matrices, nullptr);
    EXPECT_EQ(fresh->matrices->GetLength(), 0u);
    // A null list gets a list whose item array holds exactly the stored elements.
    ASSERT_NE(fresh->list, nullptr);
    EXPECT_EQ(fresh->list->size, 2);
    ASSERT_EQ(fresh->list->items->GetLength(), 2u);
    EXPECT_EQ(fresh->list->items->Data()[1], 8);

    // Arrays of the stored length are filled in place; others are replaced, the old one untouched.
    auto* existing = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    auto* sameLength = NewArrayOf<bool>({false, false, false});
    auto* otherLength = NewArrayOf<int8_t>({9, 9});
    managed::List<int32_t>* list = NewSevenEightList();
    managed::ArrayOf<int32_t>* backing = list->items;
    backing->Data()[0] = 70;
    existing->flags = sameLength;
    existing->signedBytes = otherLength;
    existing->list = list;
    ReadScriptFields<StreamReadTransfer>(existing, klass, bytes);
    EXPECT_EQ(existing->flags, sameLength);
    EXPECT_TRUE(sameLength->Data()[0]);
    EXPECT_NE(existing->signedBytes, otherLength);
    EXPECT_EQ(otherLength->Data()[0], 9);
    // The list's size equals the stored count: its longer item array is refilled in place.
    EXPECT_EQ(existing->list, list);
    EXPECT_EQ(list->items, backing);
    EXPECT_EQ(backing->GetLength(), 4u);
    EXPECT_EQ(backing->Data()[0], 7);

    // Another size gives the list an item array of exactly the stored count.
    list->Add(9);
    ReadScriptFields<StreamReadTransfer>(existing, klass, bytes);
    EXPECT_NE(list->items, backing);
    EXPECT_EQ(list->items->GetLength(), 2u);
    EXPECT_EQ(list->size, 2);
}

TEST(ScriptArrayFields, TypeTreeMarksAlignmentAndNamesElementTypes)
{
    LogRecorder log;
    ScriptingClassPtr klass = FieldTestClass("FieldArrayScript");
    const std::string tree = DescribeTree(BuildScriptTree(NewFilledArrayScript(), klass));
    const std::string expected = "0 Base MonoBehaviour v1 m0\n"
                                 "1 flags vector v1 m2304 aligned\n"
                                 "2 Array Array v1 m2304 aligned\n"
                                 "3 size int v1 m2304\n"
                                 "3 data UInt8 v1 m2304\n"
                                 "1 signedBytes vector v1 m2048 aligned\n"
                                 "2 Array Array v1 m2048\n"
                                 "3 size int v1 m2048\n"
                                 "3 data SInt8 v1 m2048\n"
                                 "1 shorts vector v1 m2048 aligned\n"
                                 "2 Array Array v1 m2048\n"
                                 "3 size int v1 m2048\n"
                                 "3 data UInt16 v1 m2048\n"
                                 "1 numbers vector v1 m2048\n"
                                 "2 Array Array v1 m2048\n"
                                 "3 size int v1 m2048\n"
                                 "3 data int v1 m2048\n"
                                 "1 names vector v1 m2048\n"
                                 "2 Array Array v1 m2048\n"
                                 "3 size int v1 m2048\n"
                                 "3 data string v1 m2048 aligned\n"
                                 "4 Array Array v1 m2049 aligned\n"
                                 "5 size int v1 m2049\n"
                                 "5 data char v1 m2049\n"
                                 "1 matrices vector v1 m2048\n"
                                 "2 Array Array v1 m2048\n"
                                 "3 size int v1 m2048\n"
                                 "3 data Matrix4x4f v1 m2048\n";
    ASSERT_GE(tree.size(), expected.size());
    EXPECT_EQ(tree.substr(0, expected.size()), expected);
    EXPECT_NE(tree.find("1 list vector v1 m2048\n2 Array Array v1 m2048\n3 size int v1 m2048\n3 data int v1 m2048\n"),
        std::string::npos);
    EXPECT_NE(tree.find("4 e01 float"), std::string::npos);
}

TEST(ScriptArrayFields, TypeTreeAndSwappedReadsRestoreEveryKind)
{
    ScriptingClassPtr klass = FieldTestClass("FieldArrayScript");
    FieldArrayScript* source = NewFilledArrayScript();
    source->matrices = managed::ArrayOf<RadirEngine::Matrix4x4>::New(1);
    float* floats = &source->matrices->Data()[0].m00;
    for (int i = 0; i < 16; ++i)
        floats[i] = float(i);
    const std::vector<uint8_t> bytes = WriteScriptFields(source, klass);

    // The matrix is stored row by row: its second float is e01, memory float 4.
    const size_t matrixAt = FilledArrayScriptBytes().size() - 16 + 4;
    float second = 0.0f;
    std::memcpy(&second, bytes.data() + matrixAt + 4, 4);
    EXPECT_EQ(second, 4.0f);

    auto* viaTree = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    ReadScriptThroughTree(viaTree, klass, BuildScriptTree(source, klass), bytes);
    ASSERT_NE(viaTree->matrices, nullptr);
    EXPECT_EQ(std::memcmp(viaTree->matrices->Data(), source->matrices->Data(), 64), 0);
    EXPECT_EQ(Managed(viaTree->names->Data()[0]), "ab");
    EXPECT_EQ(viaTree->list->size, 2);
    EXPECT_EQ(viaTree->shorts->Data()[0], 0x1234);

    // A tree without the field leaves the array as it was.
    TypeTree empty;
    {
        TypeTreeBuildTransfer build(empty, 0);
        build.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
        build.EndTransfer();
    }
    auto* kept = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    auto* flags = NewArrayOf<bool>({true});
    kept->flags = flags;
    ReadScriptThroughTree(kept, klass, empty, {});
    EXPECT_EQ(kept->flags, flags);
    EXPECT_EQ(kept->names, nullptr);

    StreamBytes big(true);
    big.Int32(2).Byte(1).Byte(1).Align();
    big.Int32(0);
    big.Int32(2).Byte(0x12).Byte(0x34).Byte(0xAB).Byte(0xCD);
    big.Int32(1).Int32(-2);
    big.Int32(1).String("big");
    big.Int32(0);
    big.Int32(1).Int32(5);
    auto* swapped = NewFieldScript<FieldArrayScript>("FieldArrayScript");
    EXPECT_EQ(ReadScriptFields<SwappedStreamReadTransfer>(swapped, klass, big.Get()), big.Get().size());
    EXPECT_EQ(swapped->flags->GetLength(), 2u);
    EXPECT_EQ(swapped->shorts->Data()[1], 0xABCD);
    EXPECT_EQ(swapped->numbers->Data()[0], -2);
    EXPECT_EQ(Managed(swapped->names->Data()[0]), "big");
    EXPECT_EQ(swapped->list->items->Data()[0], 5);
}

TEST(ScriptArrayFields, StoredCountBeyondTheDataMarksItCorruptAndKeepsTheObject)
{
    ScriptingClassPtr klass = FieldTestClass("FieldArrayScript");
    for (uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 5u})
    {
        SCOPED_TRACE(count);
        LogRecorder log;
        auto* script = NewFieldScript<FieldArrayScript>("FieldArrayScript");
        auto* flags = NewArrayOf<bool>({true});
        script->flags = flags;
        auto* names = NewArrayOf<managed::String*>({nullptr});
        script->names = names;
        // Four bytes follow the count: too few for 5 one-byte flags plus padding is still 4, so
        // every count here is more than the data holds.
        const std::vector<uint8_t> bytes = StreamBytes().Int32(int32_t(count)).Int32(1).Get();
        ReadScriptFields<StreamReadTransfer>(script, klass, bytes);
        EXPECT_EQ(script->flags, flags);
        EXPECT_TRUE(flags->Data()[0]);
        EXPECT_EQ(script->names, names);
        EXPECT_FALSE(log.Entries().empty());
    }
}

TEST_F(ScriptFieldReferences, ReferenceAndNestedArraysReadRemapAndDescribeTheirElements)
{
    ScriptingClassPtr klass = FieldTestClass("FieldObjectArrayScript");
    ScriptingClassPtr targetClass = FieldTestClass("FieldTarget", "MonoTests");
    Radir::GameObject& first = NewObject("first");
    Radir::GameObject& second = NewObject("second");
    auto* firstTarget = static_cast<FieldTarget*>(ConnectManagedWrapper(ScriptingObjectNew(targetClass), &first));
    auto* secondTarget = static_cast<FieldTarget*>(ConnectManagedWrapper(ScriptingObjectNew(targetClass), &second));

    const std::string tree = DescribeTree(BuildScriptTree(NewFieldScript<FieldObjectArrayScript>("FieldObjectArrayScript"), klass));
    EXPECT_EQ(tree.substr(0, tree.find("1 points")),
        "0 Base MonoBehaviour v1 m0\n"
        "1 targets vector v1 m2048\n"
        "2 Array Array v1 m2048\n"
        "3 size int v1 m2048\n"
        "3 data PPtr<$FieldTarget> v1 m2048\n"
        "4 m_FileID int v1 m2049\n"
        "4 m_PathID SInt64 v1 m2049\n"
        "1 inners FieldInnerData v1 m2048\n"
        "2 Array Array v1 m2048\n"
        "3 size int v1 m2048\n"
        "3 data Generic Mono v1 m2048\n"
        "4 count int v1 m2048\n"
        "4 target PPtr<$FieldTarget> v1 m2048\n"
        "5 m_FileID int v1 m2049\n"
        "5 m_PathID SInt64 v1 m2049\n");

    const InstanceID firstID = first.GetInstanceID();
    const std::vector<uint8_t> bytes = StreamBytes()
                                           .Int32(3)
                                           .Int32(firstID)
                                           .Int64(0)
                                           .Int32(0)
                                           .Int64(0)
                                           .Int32(firstID)
                                           .Int64(0)
                                           .Int32(2)
                                           .Int32(11)
                                           .Int32(0)
                                           .Int64(0)
                                           .Int32(12)
                                           .Int32(firstID)
                                           .Int64(0)
                                           .Int32(2)
                                           .Int32(1)
                                           .Int32(2)
                                           .Int32(3)
                                           .Int32(4)
                                           .Int32(1)
                                           .Int32(firstID)
                                           .Int64(0)
                                           .Get();
    auto* script = NewFieldScript<FieldObjectArrayScript>("FieldObjectArrayScript");
    auto* targets = managed::ArrayOf<FieldTarget*>::New(3);
    targets->Data()[1] = secondTarget;
    script->targets = targets;
    auto* points = managed::ArrayOf<FieldPoint>::New(2);
    script->points = points;
    EXPECT_EQ(ReadScriptFields<StreamReadTransfer>(script, klass, bytes), bytes.size());
    // Three stored into three: the same array, a null reference read as null.
    EXPECT_EQ(script->targets, targets);
    EXPECT_EQ(targets->Data()[0], firstTarget);
    EXPECT_EQ(targets->Data()[1], nullptr);
    // Two elements of a class into a null field: a new array of two new filled instances.
    ASSERT_NE(script->inners, nullptr);
    ASSERT_EQ(script->inners->GetLength(), 2u);
    EXPECT_EQ(script->inners->Data()[0]->count, 11);
    EXPECT_EQ(script->inners->Data()[1]->target, firstTarget);
    // Structs of the stored length are overwritten in place.
    EXPECT_EQ(script->points, points);
    EXPECT_EQ(points->Data()[1].y, 4);
    EXPECT_EQ(script->targetList->size, 1);

    // Remapping the first object's id to the second's rewrites every element that held it.
    RemapOneID remap;
    remap.from = firstID;
    remap.to = second.GetInstanceID();
    PPtrRemapTransfer keep(remap, false);
    TransferScriptInstance(keep, reinterpret_cast<ScriptingObjectPtr>(script), klass, nullptr);
    EXPECT_EQ(targets->Data()[0], firstTarget);
    PPtrRemapTransfer rewrite(remap, true);
    TransferScriptInstance(rewrite, reinterpret_cast<ScriptingObjectPtr>(script), klass, nullptr);
    EXPECT_EQ(script->targets, targets);
    EXPECT_EQ(targets->Data()[0], secondTarget);
    EXPECT_EQ(targets->Data()[2], secondTarget);
    EXPECT_EQ(script->inners->Data()[1]->target, secondTarget);
    EXPECT_EQ(script->targetList->items->Data()[0], secondTarget);
}
} // namespace MonoTests
