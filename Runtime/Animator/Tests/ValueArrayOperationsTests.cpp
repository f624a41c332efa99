/*
 * Checks the records that hold animated values: how a constant, a list of typed entries, decides
 * the array sizes of value stores, masks and weight stores, and how copies and flag operations
 * treat them. Tests create the constant first, derive the other records from it and destroy them
 * through the same allocator, and several then demand that nothing is left alive. The closing
 * tests build in a fixed buffer instead, to show that a store survives a copy of its bytes and
 * that running out of room ends the program.
 */
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Memory/InPlaceAllocator.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
using animrt::math::float4;
using animrt::memory::InPlaceAllocator;

// One value of each kind, two in the bool array (Bool and Trigger), in a mixed order.
ValueArrayConstant* EveryKind(animrt::memory::Allocator& allocator)
{
    // The last number of an entry is its index in the array of its kind, not its place in this
    // list. Bool and Trigger share one array and so take 0 and 1 there, while the other kinds each
    // start at 0.
    return MakeValueConstant(allocator, {ValueConstant {10, 0, kFloatType, 0}, ValueConstant {11, 0, kIntType, 0},
        ValueConstant {12, 0, kBoolType, 0}, ValueConstant {13, 0, kTriggerType, 1}, ValueConstant {14, 0, kPositionType, 0},
        ValueConstant {15, 0, kQuaternionType, 0}, ValueConstant {16, 0, kScaleType, 0}});
}

TEST(ValueArrayOperations, RecordsAreSizedPerKindWithDefaultsAndFreedWhole)
{
    TrackingAllocator allocator;
    ValueArrayConstant* constant = EveryKind(allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ValueArrayWeight* weight = CreateValueArrayWeight(*constant, allocator);

    const uint32_t counts[] = {values->m_BoolValues.count, values->m_IntValues.count, values->m_FloatValues.count,
        values->m_PositionValues.count, values->m_QuaternionValues.count, values->m_ScaleValues.count};
    EXPECT_EQ(std::vector<uint32_t>(std::begin(counts), std::end(counts)), (std::vector<uint32_t> {2, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(values->m_BoolValues[0] || values->m_BoolValues[1]);
    EXPECT_EQ(values->m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_EQ(values->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_QuaternionValues.begin()) % 16, 0u);

    // Masks and weights never cover bools.
    EXPECT_EQ(mask->m_BoolValues.count, 0u);
    EXPECT_TRUE(mask->m_BoolValues.data.IsNull());
    EXPECT_EQ(weight->m_BoolValues.count, 0u);
    EXPECT_TRUE(weight->m_BoolValues.data.IsNull());
    EXPECT_EQ(mask->m_QuaternionValues.count, 1u);
    EXPECT_EQ(mask->m_IntValues[0], 0);
    EXPECT_EQ(weight->m_ScaleValues[0], 0.0f);

    DestroyValueArrayWeight(weight, allocator);
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
    // One destroy call per record brings the count to zero, so a record's arrays go with it.
    // Destroying null afterwards must be accepted.
    EXPECT_EQ(allocator.LiveCount(), 0u);
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayConstant(nullptr, allocator);
}

TEST(ValueArrayOperations, EmptyConstantsGiveEmptyArrays)
{
    TrackingAllocator allocator;
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, 0, allocator);
    // A count of 0 must give null data, here and in the arrays of a store made from this constant,
    // and both records must still be freed in full.
    EXPECT_TRUE(constant->m_ValueArray.data.IsNull());
    ValueArray* values = CreateValueArray(*constant, allocator);
    for (const BlobArray<float4>* array : {&values->m_PositionValues, &values->m_QuaternionValues, &values->m_ScaleValues})
        EXPECT_TRUE(array->count == 0 && array->data.IsNull());
    EXPECT_TRUE(values->m_BoolValues.data.IsNull() && values->m_IntValues.data.IsNull() && values->m_FloatValues.data.IsNull());
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ValueArrayOperations, ConstantsAreMadeCopiedAndSearched)
{
    TrackingAllocator allocator;
    ValueArrayConstant* made = CreateValueArrayConstant(kScaleType, 3, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const ValueConstant& value = made->m_ValueArray[i];
        EXPECT_TRUE(value.m_ID == 0 && value.m_TypeID == 0 && value.m_Type == kScaleType && value.m_Index == i) << i;
    }
    ValueArrayConstant* source = MakeValueConstant(allocator,
        {ValueConstant {7, 1, kFloatType, 0}, ValueConstant {9, 2, kFloatType, 1}, ValueConstant {9, 3, kFloatType, 2}});
    // Only two of the three entries are asked for, so the copy ends with the first entry of id 9.
    // It is a record of its own, which is why source and copy are both destroyed below.
    ValueArrayConstant* copy = CopyValueArrayConstant(*source, 2, allocator);
    ASSERT_EQ(copy->m_ValueArray.count, 2u);
    EXPECT_EQ(std::memcmp(copy->m_ValueArray.begin(), source->m_ValueArray.begin(), 2 * sizeof(ValueConstant)), 0);

    EXPECT_EQ(FindValueIndex(source, 9), 1); // the first of two
    EXPECT_EQ(FindValueIndex(source, 8), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 9), -1);
    for (ValueArrayConstant* constant : {made, source, copy})
        DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ValueArrayOperations, CopiesTakeTheElementsBothArraysHave)
{
    TrackingAllocator allocator;
    ValueArrayConstant* three = CreateValueArrayConstant(kFloatType, 3, allocator);
    ValueArrayConstant* two = CreateValueArrayConstant(kFloatType, 2, allocator);
    ValueArray* from = CreateValueArray(*three, allocator);
    ValueArray* to = CreateValueArray(*two, allocator);
    for (uint32_t i = 0; i < 3; ++i)
        from->m_FloatValues[i] = float(i + 1);
    // Source first, destination second. The smaller count, 2 of 3 and 2, bounds the copy, so the
    // longer source does not write past the destination's end.
    ValueArrayCopy(*from, *to);
    EXPECT_EQ(to->m_FloatValues[0], 1.0f);
    EXPECT_EQ(to->m_FloatValues[1], 2.0f);

    // The other way round only the first two change.
    to->m_FloatValues[0] = 8.0f;
    to->m_FloatValues[1] = 9.0f;
    ValueArrayCopy(*to, *from);
    EXPECT_EQ(from->m_FloatValues[1], 9.0f);
    EXPECT_EQ(from->m_FloatValues[2], 3.0f);
    for (ValueArray* values : {from, to})
        DestroyValueArray(values, allocator);
    for (ValueArrayConstant* constant : {three, two})
        DestroyValueArrayConstant(constant, allocator);
}

// Source: a Bool (bool 0), a Trigger (bool 1), a float, a position. Destination: a Trigger
// (bool 0), a Bool (bool 1), a position, a float, in another order.
struct MappedStores
{
    // Declaration order matters: each constant needs the allocator, and each array needs its
    // constant. The allocator outlives the destructor body, which still uses it.
    TrackingAllocator allocator;
    ValueArrayConstant* source = MakeValueConstant(allocator, {ValueConstant {1, 0, kBoolType, 0}, ValueConstant {2, 0, kTriggerType, 1},
        ValueConstant {3, 0, kFloatType, 0}, ValueConstant {4, 0, kPositionType, 0}});
    ValueArrayConstant* destination = MakeValueConstant(allocator, {ValueConstant {1, 0, kTriggerType, 0},
        ValueConstant {2, 0, kBoolType, 1}, ValueConstant {4, 0, kPositionType, 0}, ValueConstant {3, 0, kFloatType, 0}});
    ValueArray* from = CreateValueArray(*source, allocator);
    ValueArray* to = CreateValueArray(*destination, allocator);

    MappedStores()
    {
        from->m_BoolValues[0] = true;
        from->m_BoolValues[1] = true;
        from->m_FloatValues[0] = 5.0f;
        from->m_PositionValues[0] = float4(1, 2, 3, 0);
    }
    ~MappedStores()
    {
        DestroyValueArray(from, allocator);
        DestroyValueArray(to, allocator);
        DestroyValueArrayConstant(source, allocator);
        DestroyValueArrayConstant(destination, allocator);
    }
};

TEST(ValueArrayOperations, MappedCopiesMatchTypesExactly)
{
    {
        // Destination i takes source map[i]: the same ids, so Bool 1 -> Trigger 1 must not copy.
        MappedStores stores;
        // The map pairs places in the two entry lists; the entries found there supply the type and
        // the index into the value arrays. Destination 2, a position, takes source 3, and
        // destination 3, a float, takes source 2. Entries 0 and 1 pair a Bool with a Trigger,
        // which share an array but differ in type, so both destinations stay false.
        const int32_t map[] = {0, 1, 3, 2};
        ValueArrayCopyByDestinationMap(*stores.source, *stores.from, *stores.destination, *stores.to, map);
        EXPECT_FALSE(stores.to->m_BoolValues[0]);
        EXPECT_FALSE(stores.to->m_BoolValues[1]);
        EXPECT_EQ(stores.to->m_FloatValues[0], 5.0f);
        EXPECT_EQ(stores.to->m_PositionValues[0], float4(1, 2, 3, 0));
    }
    {
        // Source i goes to destination map[i]: Bool -> Bool and Trigger -> Trigger copy, -1 skips.
        MappedStores stores;
        // Source 0, a Bool, goes to destination 1, so bool 0 is written to bool 1, and the Trigger
        // goes from bool 1 to bool 0. The float's -1 leaves the destination at its initial 0.
        const int32_t map[] = {1, 0, -1, 2};
        ValueArrayCopyBySourceMap(*stores.source, *stores.from, *stores.destination, *stores.to, map);
        EXPECT_TRUE(stores.to->m_BoolValues[0]);
        EXPECT_TRUE(stores.to->m_BoolValues[1]);
        EXPECT_EQ(stores.to->m_FloatValues[0], 0.0f);
        EXPECT_EQ(stores.to->m_PositionValues[0], float4(1, 2, 3, 0));
    }
}

TEST(ValueArrayOperations, MaskOperationsCoverTheFiveMaskedKinds)
{
    TrackingAllocator allocator;
    ValueArrayConstant* constant = EveryKind(allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ValueArrayMask* other = CreateValueArrayMask(*constant, allocator);
    // Reading element 0 is enough, as the constant has one value of each masked kind. The order is
    // int, float, position, quaternion, scale.
    const auto flags = [](const ValueArrayMask& m) {
        return std::vector<uint8_t> {m.m_IntValues[0], m.m_FloatValues[0], m.m_PositionValues[0], m.m_QuaternionValues[0], m.m_ScaleValues[0]};
    };

    SetValueMask(*mask, true);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {1, 1, 1, 1, 1}));
    InvertValueMask(*mask);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {0, 0, 0, 0, 0}));

    other->m_FloatValues[0] = 1;
    other->m_ScaleValues[0] = 1;
    // The destination comes first, the reverse of ValueArrayCopy. With the arguments swapped, the
    // clear mask would wipe the two flags just set.
    CopyValueMask(*mask, *other);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {0, 1, 0, 0, 1}));
    SetValueMask(*other, true);
    other->m_ScaleValues[0] = 0;
    // The result lands in the first mask: {0, 1, 0, 0, 1} and {1, 1, 1, 1, 0} leave {0, 1, 0, 0,
    // 0}.
    AndValueMask(*mask, *other);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {0, 1, 0, 0, 0}));
    InvertValueMask(*mask);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {1, 0, 1, 1, 1}));
    ClearValueMask(*mask);
    EXPECT_EQ(flags(*mask), (std::vector<uint8_t> {0, 0, 0, 0, 0}));

    // Full only with every flag of every masked kind set; bools do not count.
    SetValueMask(*mask, true);
    EXPECT_TRUE(IsValueMaskFull(*mask));
    // Each flag is cleared alone and set again before the next, so every round has exactly one
    // gap. If the check skipped a kind, that kind's round would still report full.
    for (uint8_t* flag : {&mask->m_IntValues[0], &mask->m_FloatValues[0], &mask->m_PositionValues[0],
             &mask->m_QuaternionValues[0], &mask->m_ScaleValues[0]})
    {
        *flag = 0;
        EXPECT_FALSE(IsValueMaskFull(*mask));
        *flag = 1;
    }

    ValueArrayWeight* weight = CreateValueArrayWeight(*constant, allocator);
    SetValueWeight(*weight, 0.5f);
    EXPECT_EQ(weight->m_IntValues[0] + weight->m_QuaternionValues[0], 1.0f);
    DestroyValueArrayWeight(weight, allocator);
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArrayMask(other, allocator);
    DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u);
}

TEST(ValueArrayOperations, FillingFlagsSetsExactlyTheirBytes)
{
    // Counts about the eight-, four- and one-byte stores, between guard bytes.
    constexpr uint8_t kGuard = 0xA5;
    for (uint8_t value : {uint8_t(0), uint8_t(1)})
    {
        // Flags start at byte 4 and end at byte 24 of 32 at the latest. Even an eight-byte store
        // begun at the last flag, byte 23, would stay inside the array and show up as a damaged
        // guard byte. A count of 0 must change nothing.
        for (uint32_t count = 0; count <= 20; ++count)
        {
            uint8_t bytes[32];
            std::memset(bytes, kGuard, sizeof(bytes));
            FillMaskFlags(bytes + 4, value, count);
            for (uint32_t i = 0; i < sizeof(bytes); ++i)
                EXPECT_EQ(bytes[i], i >= 4 && i < 4 + count ? value : kGuard) << count << " flags, byte " << i;
        }
    }
}

TEST(ValueArrayOperations, AStoreBuiltInOneBlockWorksWhereverItsBytesAreCopied)
{
    alignas(16) uint8_t first[1024];
    alignas(16) uint8_t second[1024];
    InPlaceAllocator allocator(first, sizeof(first));
    ValueArrayConstant* constant = EveryKind(allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    values->m_FloatValues[0] = 2.5f;
    values->m_QuaternionValues[0] = float4(0, 1, 0, 0);
    // The cursor has moved past everything built so far, so this length covers the constant, the
    // store and the store's arrays.
    const size_t used = size_t(allocator.GetCursor() - first);

    std::memcpy(second, first, used);
    // The store keeps its offset within the block, and both buffers are aligned to 16, so its
    // arrays stay aligned as before.
    ValueArray* moved = reinterpret_cast<ValueArray*>(second + (reinterpret_cast<uint8_t*>(values) - first));
    // Clearing the old block exposes any address that still leads there: a stored absolute pointer
    // would now read 0 instead of 2.5. The record has to find its arrays by offsets that move with
    // it.
    std::memset(first, 0, used);
    EXPECT_EQ(moved->m_FloatValues.count, 1u);
    EXPECT_EQ(moved->m_FloatValues[0], 2.5f);
    EXPECT_EQ(moved->m_QuaternionValues[0], float4(0, 1, 0, 0));
    EXPECT_EQ(moved->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_GE(reinterpret_cast<uint8_t*>(moved->m_ScaleValues.begin()), second);
    EXPECT_LT(reinterpret_cast<uint8_t*>(moved->m_ScaleValues.begin()), second + used);
}

TEST(ValueArrayOperationsDeathTest, AnAllocatorThatRunsOutStopsTheProgramInsteadOfWritingThroughNull)
{
    // This style runs the test program afresh for the child process instead of going on from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Eight positions of four floats need 128 bytes by themselves, so 64 cannot hold both records,
    // whichever allocation fails first.
    alignas(16) uint8_t buffer[64];
    EXPECT_DEATH(
        {
            // The engine log writes to standard output; the death test reads standard error.
            dup2(2, 1);
            InPlaceAllocator allocator(buffer, sizeof(buffer));
            ValueArrayConstant* constant = CreateValueArrayConstant(kPositionType, 8, allocator);
            CreateValueArray(*constant, allocator);
        },
        "could not allocate");
}
} // namespace
