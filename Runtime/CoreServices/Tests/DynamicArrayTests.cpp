/*
 * Exercises dynamic_array through its public interface: labels, growth, borrowed external storage,
 * alignment, shrinking, erasing, inserting, copying and moving. The static assertions settle at
 * compile time which constructors braces may reach, and the tests then check the run-time
 * behaviour. Tests share no state; they build their own arrays and compare the result with literal
 * values or with a std::vector put through the same edit. Much of the checking concerns storage:
 * which block data() points to, who owns it, and whether a source inside the array survives a
 * shift or a reallocation.
 */
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// `dynamic_array<int> a{label}` would be a one-element array: refused for integer elements, while
// element types a label does not convert to keep the braced label form.
struct LabelledElement
{
    int value;
};
// The trait names the initializer_list constructor directly because brace initialisation prefers
// that constructor whenever it is viable, even over an exact match on the label.
static_assert(!std::is_constructible_v<dynamic_array<int>, std::initializer_list<MemoryLabel>>);
static_assert(!std::is_constructible_v<dynamic_array<uint8_t>, std::initializer_list<MemoryLabel>>);
// Refusing the braced label must not cost the parenthesised label or ordinary value lists, so both
// are required to stay constructible.
static_assert(std::is_constructible_v<dynamic_array<int>, MemoryLabel>);
static_assert(std::is_constructible_v<dynamic_array<int>, std::initializer_list<int>>);

TEST(DynamicArray, BracedLabelOfAStructArrayIsTheLabel)
{
    dynamic_array<LabelledElement> array {kMemTempAlloc};
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.get_memory_label(), kMemTempAlloc);
}

TEST(DynamicArray, PushBackDoublesTheCapacityFromOne)
{
    dynamic_array<int32_t> values;
    std::vector<size_t> capacities;
    for (int32_t i = 0; i < 5; ++i)
    {
        // The reference has to name the element where it ended up, so it is compared with back()
        // after any growth the call caused. A later growth may leave it dangling, which is why it
        // is not kept past the iteration.
        int32_t& added = values.push_back(i * 10);
        EXPECT_EQ(&added, &values.back());
        capacities.push_back(values.capacity());
    }
    // The first push takes capacity 0 to 1, the second to 2 and the third to 4. The fourth fits,
    // and the fifth doubles 4 to 8.
    EXPECT_EQ(capacities, (std::vector<size_t> {1, 2, 4, 4, 8}));
    EXPECT_EQ(values[4], 40);
    EXPECT_EQ(values.get_memory_label(), kMemDynamicArray);
}

// A record with member initialisers, as the render loops fill in place.
struct FilledInPlace
{
    int64_t key = -1;
    float weight = 1.0f;
    int16_t slot = 7;
};

TEST(DynamicArray, UninitializedEmplaceGrowsAndKeepsWhatWasWritten)
{
    // From empty, from external storage (copied before it grows) and from reserved room.
    FilledInPlace external[2] = {{11, 0.5f, 1}, {12, 0.25f, 2}};
    struct Case
    {
        const char* name;
        dynamic_array<FilledInPlace> values;
    };
    Case cases[3] = {{"empty", {}}, {"external", {}}, {"reserved", {}}};
    // Two borrowed elements fill this case from the start, so its first append already has to move
    // to owned storage; it ends with 42 elements.
    cases[1].values.assign_external(external, external + 2);
    // The 40 appends below stay under 64, so this case covers appending without growth.
    cases[2].values.reserve(64);
    for (Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const size_t before = test.values.size();
        for (int64_t i = 0; i < 40; ++i)
        {
            FilledInPlace& added = test.values.emplace_back_uninitialized();
            EXPECT_EQ(&added, &test.values.back());
            // All three fields are written, since the test assumes nothing about what a fresh slot
            // holds.
            added.key = 100 + i;
            added.weight = float(i);
            added.slot = int16_t(i);
        }
        ASSERT_EQ(test.values.size(), before + 40);
        EXPECT_GE(test.values.capacity(), test.values.size());
        // Only the external case starts with elements; for the other two, before is 0 and this
        // loop does nothing.
        for (size_t i = 0; i < before; ++i)
            EXPECT_EQ(test.values[i].key, external[i].key);
        for (int64_t i = 0; i < 40; ++i)
        {
            const FilledInPlace& kept = test.values[before + size_t(i)];
            EXPECT_EQ(kept.key, 100 + i);
            EXPECT_EQ(kept.weight, float(i));
            EXPECT_EQ(kept.slot, int16_t(i));
        }
    }
    // The borrowed buffer must still hold its first values: growth copies out of it and later
    // writes go to the copy.
    EXPECT_EQ(external[0].key, 11);
    EXPECT_EQ(external[1].slot, 2);
}

TEST(DynamicArray, ExternalStorageIsCopiedBeforeGrowingAndNeverTouched)
{
    int32_t external[3] = {7, 8, 9};
    {
        // The inner scope ends the array's life before external is read again, so the checks after
        // it cover the destructor too.
        dynamic_array<int32_t> values(kMemSerialization);
        values.assign_external(external, external + 3);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(values.data(), external);
        // A borrowed range has exactly its own length as capacity. The next push therefore finds
        // no room, and doubling 3 gives the 6 expected below.
        EXPECT_EQ(values.capacity(), 3u);

        values.push_back(10);
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(values.data(), external);
        EXPECT_EQ(values.capacity(), 6u);
        EXPECT_EQ(values, (dynamic_array<int32_t> {7, 8, 9, 10}));
        // Writing through the array after it has taken its own block shows that the two are
        // separate: external[0] must still read 7.
        values[0] = 100;
    }
    EXPECT_EQ(external[0], 7);
    EXPECT_EQ(external[2], 9);

    // Shrinking never reallocates memory that belongs to someone else.
    dynamic_array<int32_t> view;
    view.assign_external(external, external + 3);
    view.shrink_to_fit();
    // This leaves size 2 in a capacity of 3. Only now does shrink_to_fit have a surplus it could
    // remove, and it must still keep the borrowed pointer.
    view.pop_back();
    view.shrink_to_fit();
    EXPECT_EQ(view.data(), external);
}

// Every block an over-aligned array allocates starts on its boundary: each growth step, in place
// or moved (trivial and owning elements take different paths), a copy, and storage copied out of
// external memory before growing. The values move with it.
TEST(DynamicArray, AnAlignmentAboveTheElementsHoldsForEveryBlockItAllocates)
{
    const auto aligned = [](const void* data) { return reinterpret_cast<uintptr_t>(data) % 64 == 0; };
    dynamic_array<int32_t, 64> values;
    dynamic_array<std::unique_ptr<int32_t>, 64> owning;
    for (int32_t i = 0; i < 40; ++i)
    {
        values.push_back(i);
        owning.push_back(std::make_unique<int32_t>(i));
        EXPECT_TRUE(aligned(values.data())) << i;
        EXPECT_TRUE(aligned(owning.data())) << i;
    }
    EXPECT_EQ(values[39], 39);
    EXPECT_EQ(*owning[39], 39);
    const dynamic_array<int32_t, 64> copy(values);
    EXPECT_TRUE(aligned(copy.data()));
    EXPECT_EQ(copy, values);

    // A plain int array promises no 64-byte alignment, so the borrowed pointer itself is not
    // checked. The guarantee starts with the block that push_back allocates.
    int32_t external[3] = {7, 8, 9};
    dynamic_array<int32_t, 64> view;
    view.assign_external(external, external + 3);
    view.push_back(10);
    EXPECT_TRUE(aligned(view.data()));
    EXPECT_EQ(view, (dynamic_array<int32_t, 64> {7, 8, 9, 10}));
    // Cutting the size from 4 to 2 gives shrink_to_fit a surplus to remove, so the alignment is
    // checked on a shrunken array, with the 8 at index 1 kept.
    view.resize_uninitialized(2);
    view.shrink_to_fit();
    EXPECT_TRUE(aligned(view.data()));
    EXPECT_EQ(view[1], 8);
}

TEST(DynamicArray, ShrinkToFitReallocatesToTheSize)
{
    dynamic_array<uint64_t> values;
    // Going up to 100 and back to 3 leaves capacity well above the size. The elements are never
    // written, so only capacity and pointer are checked.
    values.resize_uninitialized(100);
    values.resize_uninitialized(3);
    values.shrink_to_fit();
    EXPECT_EQ(values.capacity(), 3u);
    values.clear();
    values.shrink_to_fit();
    // Shrinking an empty array gives up the block entirely, which leaves a null data pointer
    // rather than a minimal allocation.
    EXPECT_EQ(values.capacity(), 0u);
    EXPECT_EQ(values.data(), nullptr);
}

TEST(DynamicArray, ElementsWithOwnershipAreMovedNotCopiedBitwise)
{
    dynamic_array<std::unique_ptr<std::string>> values;
    for (int i = 0; i < 20; ++i)
        values.emplace_back(std::make_unique<std::string>(std::to_string(i)));
    // Removes indices 3 and 4, so "5" slides down to index 3 and 20 elements become 18.
    values.erase(values.begin() + 3, values.begin() + 5);
    ASSERT_EQ(values.size(), 18u);
    EXPECT_EQ(*values[3], "5");
    EXPECT_EQ(*values.back(), "19");
    // The last element fills the hole instead of the rest shifting down, so "19" comes to the
    // front and the order is not kept.
    values.erase_swap_back(values.begin());
    EXPECT_EQ(*values.front(), "19");
    EXPECT_EQ(values.size(), 17u);
}

TEST(DynamicArray, InsertHandlesEveryGapShapeAndSourcesInsideTheArray)
{
    struct Case
    {
        size_t at;
        std::vector<int> inserted;
        std::vector<int> expected;
    };
    // The cases differ in how the tail after the gap compares with the inserted count. At 0, four
    // elements shift by one; at 2, tail and insertion are both two long; at 3, a tail of one meets
    // four new elements, so some of them land past the old end. At 4 there is no tail, and the
    // last case inserts nothing.
    const Case cases[] = {
        {0, {9}, {9, 1, 2, 3, 4}},
        {2, {8, 9}, {1, 2, 8, 9, 3, 4}},
        {3, {5, 6, 7, 8}, {1, 2, 3, 5, 6, 7, 8, 4}},
        {4, {5, 6}, {1, 2, 3, 4, 5, 6}},
        {1, {}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        // Strings have real constructors and destructors, so slots past the old end cannot be
        // treated like slots that already hold an element.
        dynamic_array<std::string> values;
        for (int v : {1, 2, 3, 4})
            values.push_back(std::to_string(v));
        std::vector<std::string> inserted;
        for (int v : c.inserted)
            inserted.push_back(std::to_string(v));
        values.insert(values.begin() + c.at, inserted.begin(), inserted.end());
        std::vector<std::string> expected;
        for (int v : c.expected)
            expected.push_back(std::to_string(v));
        EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), expected) << c.at;
    }

    dynamic_array<int> self {1, 2, 3};
    // The source is the whole array: 1 stays in front, the copy 1, 2, 3 follows, then the old tail
    // 2, 3.
    self.insert(self.begin() + 1, self.begin(), self.end());
    EXPECT_EQ(self, (dynamic_array<int> {1, 1, 2, 3, 2, 3}));
    // The argument refers to an element of the array itself, so its value must survive if the push
    // reallocates.
    self.push_back(self[0]);
    EXPECT_EQ(self.back(), 1);
    // With room to spare nothing reallocates, so only staging keeps the source apart from the gap.
    dynamic_array<int> roomy {1, 2, 3, 4};
    roomy.reserve(16);
    // The source is 3, 4 at indices 2 and 3. Opening a gap of two at index 1 moves 2, 3, 4 up and
    // reuses those same slots, so reading the source afterwards would give wrong values.
    roomy.insert(roomy.begin() + 1, roomy.begin() + 2, roomy.end());
    EXPECT_EQ(roomy, (dynamic_array<int> {1, 3, 4, 2, 3, 4}));
}

TEST(DynamicArray, InsertFromOutsideTheArrayAllocatesOnlyToGrow)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    dynamic_array<uint8_t> values;
    values.reserve(64);
    // The count is taken after reserve, so that allocation stays out of the comparison. It is kept
    // per thread, so other threads do not disturb it.
    const uint64_t before = MemoryManager::GetThreadHeapAllocationCount();
    for (int round = 0; round < 4; ++round)
        values.insert(values.end(), std::begin(bytes), std::end(bytes));
    // Four rounds of 8 bytes make 32 and these two make 34, still within the reserved 64.
    values.insert(values.begin() + 1, std::begin(bytes), std::begin(bytes) + 2);
    EXPECT_EQ(MemoryManager::GetThreadHeapAllocationCount(), before);
    ASSERT_EQ(values.size(), 34u);
    EXPECT_EQ(std::vector<uint8_t>(values.begin(), values.begin() + 5), (std::vector<uint8_t> {1, 1, 2, 2, 3}));
    EXPECT_EQ(values.back(), 8);
}

// One element at every position, from a value inside the array, with and without room: the
// value is read before the elements shift or the storage moves.
TEST(DynamicArray, InsertOfOneElementAtEveryPositionCopiesItsValueFirst)
{
    // Position 4 is the end, so insertion as an append is covered as well.
    for (size_t at = 0; at <= 4; ++at)
    {
        for (size_t from = 0; from < 4; ++from)
        {
            for (bool room : {false, true})
            {
                dynamic_array<std::string> values;
                values.reserve(room ? 8 : 4);
                for (const char* v : {"a", "b", "c", "d"})
                    values.push_back(v);
                // The expected result comes from std::vector, which must also cope with a value
                // taken from inside itself.
                std::vector<std::string> expected(values.begin(), values.end());
                expected.insert(expected.begin() + std::ptrdiff_t(at), expected[from]);
                const auto placed = values.insert(values.begin() + at, values[from]);
                EXPECT_EQ(placed, values.begin() + at);
                EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), expected)
                    << "at " << at << " from " << from << (room ? " with room" : " full");
            }
        }
    }
}

TEST(DynamicArray, CopyKeepsTheLabelAndMoveTakesTheStorage)
{
    dynamic_array<int> source({1, 2, 3}, kMemPhysics2D);
    dynamic_array<int> copy(source);
    EXPECT_EQ(copy.get_memory_label(), kMemPhysics2D);
    EXPECT_EQ(copy, source);
    EXPECT_NE(copy.data(), source.data());

    // The address is saved before the move so that the same block can be recognised in the new
    // owner.
    const int* storage = source.data();
    dynamic_array<int> moved(std::move(source));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_TRUE(source.empty());

    // Copy construction took over the source's label above; assignment copies only the values and
    // leaves the target's own label in place.
    dynamic_array<int> target(kMemAudio);
    target = copy;
    EXPECT_EQ(target.get_memory_label(), kMemAudio);
    EXPECT_EQ(target, copy);
}
