/*
 * Pins down what SortedIdSet promises: appended ids end up sorted and unique, Diff compares two
 * sets by id, the content hash depends on ids alone, and lookups still work after an erase.
 * Elements that carry a value are mixed with plain Hash128 sets, since Diff and SameContent take a
 * different element type on each side.
 */
#include "Runtime/GlobalIllumination/SortedIdSet.h"

#include <gtest/gtest.h>

namespace
{
Hash128 Id(uint64_t high, uint64_t low = 0)
{
    Hash128 id;
    id.u64[0] = high;
    id.u64[1] = low;
    return id;
}

// Copied into a vector so that one expectation can compare the whole sequence, order included.
std::vector<Hash128> Ids(const dynamic_array<Hash128>& elements)
{
    return {elements.begin(), elements.end()};
}
} // namespace

TEST(SortedIdSet, DuplicatesCollapseAndIdsSortByFirstWordThenSecond)
{
    SortedIdSet<Hash128> set;
    for (int i = 0; i < 3; ++i)
        set.Append(Id(7));
    set.EnsureSorted();
    EXPECT_EQ(set.size(), 1u);

    // Unsigned order: the high bit makes a word larger, not negative.
    set.Append(Id(0x8000000000000000ull));
    set.Append(Id(7, 2));
    set.Append(Id(7, 1));
    set.EnsureSorted();
    const std::vector<Hash128> expected = {Id(7), Id(7, 1), Id(7, 2), Id(0x8000000000000000ull)};
    EXPECT_EQ(Ids(set.GetElements()), expected);
}

TEST(SortedIdSet, DiffOfCurrentAgainstWantedListsAddedAndRemoved)
{
    SortedIdSet<IdWithHashValue> current;
    current.Append({Id(2), Id(20)});
    current.Append({Id(1), Id(10)});
    SortedIdSet<Hash128> wanted;
    wanted.Append(Id(3));
    wanted.Append(Id(2));

    SortedIdSetDiff<IdWithHashValue, Hash128> diff;
    // Current {1, 2} against wanted {2, 3}: 3 is added and 1 removed, so the count is 2. Both sets
    // were filled in descending order and not sorted by the test.
    EXPECT_EQ(SortedIdSet<IdWithHashValue>::Diff(current, wanted, diff), 2);
    ASSERT_EQ(diff.added.size(), 1u);
    EXPECT_EQ(diff.added[0], Id(3));
    ASSERT_EQ(diff.removed.size(), 1u);
    EXPECT_EQ(diff.removed[0].id, Id(1));
    EXPECT_EQ(diff.removed[0].value, Id(10)) << "the removed element is the current set's, value and all";

    // From empty: everything is added, in ascending order.
    SortedIdSet<Hash128> empty;
    SortedIdSetDiff<Hash128> fromEmpty;
    EXPECT_EQ(SortedIdSet<Hash128>::Diff(empty, wanted, fromEmpty), 2);
    EXPECT_EQ(Ids(fromEmpty.added), (std::vector<Hash128> {Id(2), Id(3)}));
    EXPECT_TRUE(fromEmpty.removed.empty());

    SortedIdSet<Hash128> otherEmpty;
    SortedIdSetDiff<Hash128> none;
    EXPECT_EQ(SortedIdSet<Hash128>::Diff(empty, otherEmpty, none), 0);
}

TEST(SortedIdSet, ContentHashCoversIdsOnlyWhateverTheOrderValueOrElementType)
{
    SortedIdSet<IdWithHashValue> withValues;
    withValues.Append({Id(5), Id(1)});
    withValues.Append({Id(4), Id(2)});
    SortedIdSet<IdWithInstanceValue> withInstances;
    withInstances.Append({Id(4), -3});
    withInstances.Append({Id(5), 99});
    SortedIdSet<Hash128> plain;
    plain.Append(Id(4));
    plain.Append(Id(5));
    EXPECT_TRUE(withValues.SameContent(withInstances));
    EXPECT_TRUE(withValues.SameContent(plain));

    SortedIdSetDiff<IdWithHashValue, Hash128> diff;
    // Values play no part: ids 4 and 5 are on both sides, so nothing is added or removed.
    EXPECT_EQ(SortedIdSet<IdWithHashValue>::Diff(withValues, plain, diff), 0);

    // The cached hash follows a change, and an empty set hashes to zero.
    plain.Append(Id(6));
    EXPECT_FALSE(withValues.SameContent(plain));
    plain.Clear();
    EXPECT_EQ(plain.GetContentHash(), Hash128());
}

TEST(SortedIdSet, FindStillSucceedsAfterEraseUnsortsTheSet)
{
    SortedIdSet<IdWithInstanceValue> set;
    // Each value equals its id, so a lookup that lands on the wrong element fails the value check
    // below.
    for (uint64_t i = 1; i <= 6; ++i)
        set.Append({Id(i), int32_t(i)});
    EXPECT_NE(set.Erase(Id(2)), set.end());
    EXPECT_EQ(set.Erase(Id(2)), set.end());
    EXPECT_EQ(set.Find(Id(2)), set.end());
    for (uint64_t i : {1, 3, 4, 5, 6})
    {
        IdWithInstanceValue* found = set.Find(Id(i));
        // Has to end the test on failure, since found is dereferenced next.
        ASSERT_NE(found, set.end()) << i;
        EXPECT_EQ(found->value, int32_t(i));
    }
    // Six less one: the repeated Erase of 2 removed nothing.
    EXPECT_EQ(set.size(), 5u);
}
