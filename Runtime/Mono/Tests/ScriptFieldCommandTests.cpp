/*
 * Writes managed script instances through the field serializer, compares the bytes, type trees and
 * command lists with hand-built expectations, then reads the same bytes into a fresh instance. A
 * test usually gets a script from NewFieldScript and its class from FieldTestClass, and both go to
 * the write, read or tree helper. The later tests look below that, at the command lists that
 * BuildFieldCommands fills and at the lists GetCachedFieldCommands keeps in a MonoScriptCache.
 * Callback counters are static and must be reset before use, and a cache filled here is released
 * with DestroyScriptFieldCommandCache.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace MonoTests
{

TEST(ScriptFields, SmallValuesAlignBaseFieldsComeFirstAndRefusedFieldsAreLeftOut)
{
    LogRecorder log;
    auto* script = NewFieldScript<FieldLayoutScript>("FieldLayoutScript");
    // Every byte of the wider numbers differs, so a swapped or shifted value cannot match by
    // chance. The two refused integers hold 9, so they would show up in the bytes if they were
    // written.
    script->baseValue = 0x01020304;
    script->flag = true;
    script->first = 0xAA;
    script->second = 0xBB;
    script->number = 0x11223344;
    script->letter = u'Z';
    script->hidden = 9;
    script->skipped = 9;
    script->intEnum = IntFieldEnum::kSeven;
    script->byteEnum = ByteFieldEnum::kTwo;
    // Each small value is padded on its own: 0xAA and 0xBB are neighbours in the class, yet an
    // alignment stands between them. The letter takes two bytes, 'Z' then 0, before its padding.
    // Nothing appears for hidden, skipped, shortEnum, box or shortEnums.
    const std::vector<uint8_t> expected = StreamBytes()
                                              .Int32(0x01020304)
                                              .Byte(1)
                                              .Align()
                                              .Byte(0xAA)
                                              .Align()
                                              .Byte(0xBB)
                                              .Align()
                                              .Int32(0x11223344)
                                              .Byte('Z')
                                              .Byte(0)
                                              .Align()
                                              .Int32(7)
                                              .Byte(2)
                                              .Align()
                                              .Get();
    EXPECT_EQ(WriteScriptFields(script, FieldTestClass("FieldLayoutScript")), expected);

    // The unsupported enum, alone or as an array's elements, is reported by its own name each time
    // a list is built and never serialized.
    for (const char* field : {"shortEnum", "shortEnums"})
    {
        const std::string expectedError = std::string("Unsupported enum type 'ShortFieldEnum' used for field '")
            + field + "' in class 'FieldLayoutScript'";
        // The count is taken before the read below, because building another list may report the
        // same fields again.
        EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                      [&](const auto& entry) { return entry.message == expectedError; }),
            1)
            << field;
    }

    auto* copy = NewFieldScript<FieldLayoutScript>("FieldLayoutScript");
    // The result must equal the stream's size, which shows that the reader used up the closing
    // padding as well.
    EXPECT_EQ(
        ReadScriptFields<StreamReadTransfer>(copy, FieldTestClass("FieldLayoutScript"), expected), expected.size());
    EXPECT_EQ(copy->baseValue, 0x01020304);
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(copy->second, 0xBB);
    EXPECT_EQ(copy->letter, u'Z');
    EXPECT_EQ(copy->byteEnum, ByteFieldEnum::kTwo);
    // The source held 9, so zero here means the value never travelled.
    EXPECT_EQ(copy->hidden, 0);
}

TEST(ScriptFields, TypeTreeCarriesScriptMetaFlagsAndAlignment)
{
    LogRecorder log;
    auto* script = NewFieldScript<FieldLayoutScript>("FieldLayoutScript");
    const std::string tree = DescribeTree(BuildScriptTree(script, FieldTestClass("FieldLayoutScript")));
    // The bool appears as UInt8, the character as UInt16 and the enums under their underlying
    // integer types. Flag values are sums: 2304 is 2048 + 256, which only the bool has here, and
    // 33556480 is 2048 + 33554432, which only the letter has.
    EXPECT_EQ(tree,
        "0 Base MonoBehaviour v1 m0\n"
        "1 baseValue int v1 m2048\n"
        "1 flag UInt8 v1 m2304 aligned\n"
        "1 first UInt8 v1 m2048 aligned\n"
        "1 second UInt8 v1 m2048 aligned\n"
        "1 number int v1 m2048\n"
        "1 letter UInt16 v1 m33556480 aligned\n"
        "1 intEnum int v1 m2048\n"
        "1 byteEnum UInt8 v1 m2048 aligned\n");
}

TEST(ScriptFields, MathValuesStringsAndWideNumbersRoundTrip)
{
    auto* script = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ScriptingClassPtr klass = FieldTestClass("FieldValuesScript");
    // The length is passed explicitly so that all five characters, the NUL included, reach the
    // managed string. The cut to "ab" is then the serializer's doing and not that of the string's
    // creation.
    script->text = ScriptingStringNewLength("ab\0cd", 5);
    script->position = {1.0f, 2.0f, 3.0f};
    // Filling the matrix through a pointer to its first element follows memory order, so the
    // element at row r and column c holds r + 4c.
    float* matrix = &script->matrix.m00;
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    script->tint = {0x11, 0x22, 0x33, 0x44};
    script->wide = -5;
    script->precise = 0.25;
    const std::vector<uint8_t> bytes = WriteScriptFields(script, klass);

    // The text stops at its NUL; the matrix goes row by row from column-major memory.
    std::vector<uint8_t> expected = StreamBytes().String("ab").Get();
    // Appends the float's bytes as the host stores them, copied with memcpy because reading them
    // through another pointer type could break aliasing rules.
    auto putFloat = [&expected](float value)
    {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        expected.insert(expected.end(), raw, raw + 4);
    };
    for (float value : {1.0f, 2.0f, 3.0f})
        putFloat(value);
    // Row 0 gives 0, 4, 8, 12 and row 1 gives 1, 5, 9, 13, whereas a plain memory copy would give
    // 0, 1, 2, 3 first.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            putFloat(float(row + 4 * column));
    }
    expected.insert(expected.end(), {0x11, 0x22, 0x33, 0x44});
    // Must stop the test on failure, because the range built on the next line would otherwise run
    // past the end of bytes. Only this prefix is compared; the two wide numbers behind it are
    // checked by reading them back.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(expected.size())), expected);

    auto* copy = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ReadScriptFields<StreamReadTransfer>(copy, klass, bytes);
    EXPECT_EQ(Managed(copy->text), "ab");
    EXPECT_EQ(copy->position.z, 3.0f);
    EXPECT_EQ(std::memcmp(&copy->matrix, &script->matrix, sizeof(script->matrix)), 0);
    EXPECT_EQ(copy->tint.r, 0x11);
    EXPECT_EQ(copy->tint.a, 0x44);
    EXPECT_EQ(copy->wide, -5);
    EXPECT_EQ(copy->precise, 0.25);

    // Through the type tree, and a tree that lacks a field leaves it as it was.
    auto* viaTree = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ReadScriptThroughTree(viaTree, klass, BuildScriptTree(script, klass), bytes);
    EXPECT_EQ(Managed(viaTree->text), "ab");
    EXPECT_EQ(std::memcmp(&viaTree->matrix, &script->matrix, sizeof(script->matrix)), 0);
    EXPECT_EQ(viaTree->tint.b, 0x33);
    EXPECT_EQ(viaTree->precise, 0.25);

    // Math values are found by name whatever type name the stored tree gives them.
    TypeTree renamed = BuildScriptTree(script, klass);
    // Walks the direct children of the root only. The type name changes while the field's name and
    // its bytes stay the same, so a reader that chose by type name would miss the position.
    for (TypeTreeIterator node = renamed.Root().FirstChild(); !node.IsNull(); node = node.NextSibling())
    {
        if (std::strcmp(node.Name(), "position") == 0)
            renamed.SetType(node, "Vector3");
    }
    auto* viaRenamed = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ReadScriptThroughTree(viaRenamed, klass, renamed, bytes);
    EXPECT_EQ(viaRenamed->position.y, 2.0f);

    // A tree with nothing but its root, so no script field has a stored counterpart and the stream
    // can be empty.
    TypeTree empty;
    {
        TypeTreeBuildTransfer build(empty, 0);
        build.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
        build.EndTransfer();
    }
    auto* kept = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ReadScriptThroughTree(kept, klass, empty, {});
    EXPECT_EQ(kept->text, nullptr);
    // The pointer itself is compared, so replacing the string with an equal copy would fail too.
    // The instance above covers the other case, a text that was null from the start.
    managed::String* text = viaTree->text;
    ReadScriptThroughTree(viaTree, klass, empty, {});
    EXPECT_EQ(viaTree->text, text);
}

TEST(ScriptFields, ByteSwappedFileKeepsColourBytesAndSwapsNumbers)
{
    ScriptingClassPtr klass = FieldTestClass("FieldValuesScript");
    StreamBytes big(true);
    big.String("hi");
    // These are the IEEE bit patterns of 1.0f, 2.0f and 3.0f, written as integers so that the
    // builder can swap them.
    for (uint32_t bits : {0x3F800000u, 0x40000000u, 0x40400000u})
        big.Int32(int32_t(bits));
    for (int i = 0; i < 16; ++i)
        big.Int32(0);
    // The colour is four single bytes in the order r, g, b, a. Were it swapped as one 32-bit
    // number, r would come back as 0x44.
    big.Byte(0x11).Byte(0x22).Byte(0x33).Byte(0x44);
    big.Int64(-5);
    // The bit pattern of the double 0.25.
    big.Int64(0x3FD0000000000000);
    auto* copy = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    ReadScriptFields<SwappedStreamReadTransfer>(copy, klass, big.Get());
    EXPECT_EQ(Managed(copy->text), "hi");
    EXPECT_EQ(copy->position.y, 2.0f);
    EXPECT_EQ(copy->tint.r, 0x11);
    EXPECT_EQ(copy->tint.g, 0x22);
    EXPECT_EQ(copy->tint.a, 0x44);
    EXPECT_EQ(copy->wide, -5);
    EXPECT_EQ(copy->precise, 0.25);
}

TEST(ScriptFields, TruncatedStreamLeavesTheRestAsItWas)
{
    LogRecorder log;
    ScriptingClassPtr klass = FieldTestClass("FieldValuesScript");
    auto* copy = NewFieldScript<FieldValuesScript>("FieldValuesScript");
    copy->wide = 77;
    // The text is the first field, so these four bytes are taken as its length, with no characters
    // behind them. The later field wide must then keep the 77 set above.
    const std::vector<uint8_t> bytes = StreamBytes().Int32(1000000).Get();
    ReadScriptFields<StreamReadTransfer>(copy, klass, bytes);
    EXPECT_EQ(copy->wide, 77);
}

TEST_F(ScriptFieldReferences, ReferenceNodesNameTheClassWithADollar)
{
    // The inner object is never assigned here, yet its fields are in the tree: the nodes come from
    // the declared class, not from the value.
    auto* script = NewFieldScript<FieldReferenceScript>("FieldReferenceScript");
    const std::string tree = DescribeTree(BuildScriptTree(script, FieldTestClass("FieldReferenceScript")));
    EXPECT_EQ(tree,
        "0 Base MonoBehaviour v1 m0\n"
        "1 target PPtr<$FieldTarget> v1 m2048\n"
        "2 m_FileID int v1 m2049\n"
        "2 m_PathID SInt64 v1 m2049\n"
        "1 inner FieldInnerData v1 m2048\n"
        "2 count int v1 m2048\n"
        "2 target PPtr<$FieldTarget> v1 m2048\n"
        "3 m_FileID int v1 m2049\n"
        "3 m_PathID SInt64 v1 m2049\n"
        "1 point FieldPoint v1 m2048\n"
        "2 x int v1 m2048\n"
        "2 y int v1 m2048\n"
        "1 plain int v1 m2048\n");
}

TEST_F(ScriptFieldReferences, ReadsRemapsAndNestedValuesLandInTheInstance)
{
    ScriptingClassPtr klass = FieldTestClass("FieldReferenceScript");
    Radir::GameObject& first = NewObject("first");
    Radir::GameObject& second = NewObject("second");
    auto* script = NewFieldScript<FieldReferenceScript>("FieldReferenceScript");
    script->target = static_cast<FieldTarget*>(
        ConnectManagedWrapper(ScriptingObjectNew(FieldTestClass("FieldTarget", "MonoTests")), &first));
    // Nothing keeps this wrapper in a variable. The remap below reaches it through the instance id
    // of second.
    ConnectManagedWrapper(ScriptingObjectNew(FieldTestClass("FieldTarget", "MonoTests")), &second);
    script->point = {3, 4};
    script->plain = 5;

    // A null nested object is written as a fresh one and stays in the field.
    const std::vector<uint8_t> bytes = WriteScriptFields(script, klass);
    ASSERT_NE(script->inner, nullptr);
    // A reference takes twelve bytes, the instance id and then a 64-bit zero. The fresh inner
    // object adds a zero count and a null reference, and the point's two integers follow without
    // any header, which makes 40 bytes in all.
    EXPECT_EQ(bytes,
        StreamBytes()
            .Int32(first.GetInstanceID())
            .Int64(0)
            .Int32(0)
            .Int32(0)
            .Int64(0)
            .Int32(3)
            .Int32(4)
            .Int32(5)
            .Get());

    auto* copy = NewFieldScript<FieldReferenceScript>("FieldReferenceScript");
    ReadScriptFields<StreamReadTransfer>(copy, klass, bytes);
    // The id resolves to the wrapper that already exists, not to a new one for the same object.
    EXPECT_EQ(copy->target, script->target);
    EXPECT_EQ(copy->point.y, 4);
    ASSERT_NE(copy->inner, nullptr);

    // The remap rewrites the field only when it writes back.
    for (bool writeBack : {false, true})
    {
        RemapOneID functor;
        functor.from = first.GetInstanceID();
        functor.to = second.GetInstanceID();
        PPtrRemapTransfer remap(functor, writeBack);
        TransferScriptInstance(remap, copy, klass, nullptr);
        EXPECT_EQ(
            ScriptingObjectGetInstanceID(copy->target), writeBack ? second.GetInstanceID() : first.GetInstanceID());
    }

    // A reference to an object whose wrapper is of an unrelated class reads as null.
    Object* transform = first.GetTransform();
    // Without this check a missing wrapper could also explain the null below. The field refers to
    // second at this point, so the null has to come from the read.
    ASSERT_NE(GetManagedWrapper(transform), nullptr);
    const std::vector<uint8_t> unrelated = StreamBytes()
                                               .Int32(transform->GetInstanceID())
                                               .Int64(0)
                                               .Int32(0)
                                               .Int32(0)
                                               .Int64(0)
                                               .Int32(0)
                                               .Int32(0)
                                               .Int32(0)
                                               .Get();
    ReadScriptFields<StreamReadTransfer>(copy, klass, unrelated);
    EXPECT_EQ(copy->target, nullptr);
}

TEST(ScriptFields, ReferencesOnlyListsKeepReferenceCommandsAndTheirOwners)
{
    LogRecorder log;
    SerializationCommandList layout;
    // This class has no reference to an engine object at any depth, so nothing is left for a remap
    // to visit.
    BuildFieldCommands(FieldTestClass("FieldLayoutScript"), layout, kScriptListRemap);
    EXPECT_TRUE(layout.commands.empty());

    SerializationCommandList references;
    BuildFieldCommands(FieldTestClass("FieldReferenceScript"), references, kScriptListRemap);
    std::vector<std::string> names;
    for (const SerializationCommand& command : references.commands)
        names.push_back(command.name);
    // Nested commands follow their owner in one flat list. The first target is the script's own
    // and the second is inner's; inner stays because the way to its target leads through it, while
    // point and plain hold no reference and drop out.
    EXPECT_EQ(names, (std::vector<std::string> {"target", "inner", "target"}));
}

TEST(ScriptFields, CompositionCycleIsReportedOncePerListBuild)
{
    LogRecorder log;
    SerializationCommandList list;
    BuildFieldCommands(FieldTestClass("FieldCycleScript"), list, kScriptListStreamWrite);
    int errors = 0;
    for (const auto& entry : log.Entries())
    {
        // Comparing at position 0 is a starts-with test. The prefix ends before the last letter of
        // the class name, so it matches whichever class of the cycle reaches the limit.
        if (entry.message.rfind("Serialization depth limit exceeded at 'MonoTests::FieldCycle", 0) == 0)
            ++errors;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(list.depthErrorReported);
    // Eight nested levels, each a command of its own.
    EXPECT_EQ(list.commands.size(), 8u);
}

TEST(ScriptFields, CallbacksRunOnlyInTheirTransferKinds)
{
    ScriptingClassPtr klass = FieldTestClass("FieldCallbackScript");
    auto* script = NewFieldScript<FieldCallbackScript>("FieldCallbackScript");
    // The counters are static and keep their values between tests, so they start from zero here.
    FieldCallbackScript::s_Before = 0;
    FieldCallbackScript::s_After = 0;
    const std::vector<uint8_t> bytes = WriteScriptFields(script, klass);
    EXPECT_EQ(FieldCallbackScript::s_Before, 1);
    EXPECT_EQ(FieldCallbackScript::s_After, 0);
    ReadScriptFields<StreamReadTransfer>(script, klass, bytes);
    EXPECT_EQ(FieldCallbackScript::s_After, 1);
    // Building a tree visits the same fields but must raise neither callback, so both counters
    // stay at 1.
    BuildScriptTree(script, klass);
    EXPECT_EQ(FieldCallbackScript::s_Before, 1);
    EXPECT_EQ(FieldCallbackScript::s_After, 1);
}

TEST(ScriptFields, ThreadsBuildingOneCachePublishOneAndSwappedReadsNeverCache)
{
    MonoScriptCache cache;
    cache.klass = FieldTestClass("FieldValuesScript");
    // Each thread writes its own slot, and the slots are read only after both joins, so the array
    // needs no lock.
    const SerializationCommandList* seen[2] = {};
    std::thread first([&] { seen[0] = GetCachedFieldCommands(&cache, kScriptListStreamWrite); });
    std::thread second([&] { seen[1] = GetCachedFieldCommands(&cache, kScriptListStreamWrite); });
    first.join();
    second.join();
    // Two nulls would compare equal below, so a failed build has to be caught first.
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    // The cache already holds a list for stream writing, yet a swapped read gets null instead of
    // that one.
    EXPECT_EQ(GetCachedFieldCommands(&cache, kScriptListSwappedRead), nullptr);
    EXPECT_EQ(GetCachedFieldCommands(nullptr, kScriptListStreamWrite), nullptr);
    DestroyScriptFieldCommandCache(cache);
}

// A script type's command cache is counted under the scripting label, not the global new's.
TEST(ScriptFields, TheCommandCacheLivesInTheScriptingLabelsAllocator)
{
    EnsureMemoryManagerReady();
    MonoScriptCache cache;
    cache.klass = FieldTestClass("FieldValuesScript");
    const SerializationCommandList* list = GetCachedFieldCommands(&cache, kScriptListStreamWrite);
    ASSERT_NE(list, nullptr);
    const MemoryManager& memory = GetMemoryManager();
    // If both labels shared one allocator, the next check would pass wherever the cache was
    // placed.
    ASSERT_NE(memory.GetAllocator(kMemMono), memory.GetAllocator(kMemNewDelete));
    EXPECT_EQ(memory.GetAllocatorContainingPtr(cache.serializationCommands), memory.GetAllocator(kMemMono));
    // The commands themselves are counted as any growable array's.
    EXPECT_EQ(list->commands.get_memory_label(), kMemDynamicArray);
    // The list belongs to the cache and must not be used after this call, so every check on it
    // comes earlier.
    DestroyScriptFieldCommandCache(cache);
}
} // namespace MonoTests
