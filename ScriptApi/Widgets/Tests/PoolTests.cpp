/*
 * Checks two object pools and a list that keeps a map from each item to its position. The pool
 * tests borrow and release in a set order, since an element given back last is the next one handed
 * out. The list tests change one list through removals, sorting and replacement and, after most
 * steps, compare its order and its map through the Order() helper.
 */
#include "ScriptApi/Widgets/Pools/IndexedList.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"

#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::IndexedList;
using RadirEngine::UI::RecyclePool;
using RadirEngine::UI::SharedListPool;
using WidgetsTests::PoolItem;

class Pools : public BindingTests::BindingTest
{
};

// Must match the text the pool logs, because the captured entries are searched for it.
constexpr const char* kRepeatRelease = "Internal error. Trying to destroy object that is already released to pool.";

TEST_F(Pools, ARecyclePoolCreatesOnlyWhenEmptyAndHandsBackTheLastReleased)
{
    auto* pool = RecyclePool<PoolItem*>::New(nullptr, nullptr);
    PoolItem* first = pool->Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->get_countAll(), 1);
    EXPECT_EQ(pool->get_countActive(), 1);
    pool->Release(first);
    EXPECT_EQ(pool->get_countActive(), 0);
    EXPECT_EQ(pool->get_countInactive(), 1);
    EXPECT_EQ(pool->Get(), first);
    // The pool is empty again, as its one element has just been borrowed, so this call has to
    // create a second one.
    PoolItem* second = pool->Get();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->get_countAll(), 2);
    // Serials follow creation, so a step of exactly 1 also shows that no extra element was built
    // in between.
    EXPECT_EQ(second->serial, first->serial + 1) << "new elements are default constructed";

    auto* values = RecyclePool<int32_t>::New(nullptr, nullptr);
    EXPECT_EQ(values->Get(), 0) << "a value element starts as its zero value";
}

TEST_F(Pools, ARepeatReleaseIsLoggedAndNotPushedSoTwoBorrowersNeverShareAnElement)
{
    auto* pool = RecyclePool<PoolItem*>::New(nullptr, nullptr);
    PoolItem* item = pool->Get();
    // Capturing starts before the first release, so that the valid release can be shown to log
    // nothing.
    BindingTests::LogEntries entries;
    pool->Release(item);
    EXPECT_FALSE(entries.Contains(kRepeatRelease));
    pool->Release(item);
    EXPECT_TRUE(entries.Contains(kRepeatRelease));
    EXPECT_EQ(pool->get_countInactive(), 1);
    // Had the second release been pushed, the pool would hold the item twice and both calls would
    // return it.
    PoolItem* a = pool->Get();
    PoolItem* b = pool->Get();
    EXPECT_NE(a, b);
}

TEST_F(Pools, ASharedListComesBackEmptyWithItsCapacity)
{
    using Lists = SharedListPool<PoolItem*>;
    managed::List<PoolItem*>* list = Lists::Get();
    for (int i = 0; i < 10; ++i)
        list->Add(managed::New<PoolItem>());
    // The length of the backing array is the capacity. It is read before the release, which
    // empties the list but must keep this array.
    const uint32_t capacity = list->items->GetLength();
    Lists::Release(list);
    managed::List<PoolItem*>* again = Lists::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->get_Count(), 0);
    EXPECT_EQ(again->items->GetLength(), capacity);
    Lists::Release(again);
}

// Spells the list as letters, one per item by its place in `items`: a, d, c gives "ADC". Each call
// also checks that IndexOf() agrees with the real position, so a stale map fails even when the
// order is right.
std::string Order(IndexedList<PoolItem*>* list, const std::vector<PoolItem*>& items)
{
    std::string text;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        PoolItem* item = list->get_Item(i);
        for (size_t k = 0; k < items.size(); ++k)
        {
            if (items[k] == item)
                text += char('A' + k);
        }
        EXPECT_EQ(list->IndexOf(item), i) << "every item maps to its position";
    }
    return text;
}

TEST_F(Pools, TheIndexedListKeepsEachItemsPositionThroughRemovalsSortsAndSets)
{
    std::vector<PoolItem*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(managed::New<PoolItem>());
    PoolItem *a = items[0], *b = items[1], *c = items[2], *d = items[3], *e = items[4];
    auto* list = IndexedList<PoolItem*>::New();
    for (PoolItem* item : {a, b, c, d})
        list->Add(item);
    // The last item fills the gap: taking b out of a, b, c, d moves d to position 1, and its map
    // entry has to move with it.
    EXPECT_TRUE(list->Remove(b));
    EXPECT_EQ(Order(list, items), "ADC");
    EXPECT_EQ(list->IndexOf(d), 1);
    EXPECT_FALSE(list->Remove(b));
    EXPECT_EQ(list->IndexOf(b), -1);
    EXPECT_FALSE(list->AddUnique(a));
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { list->Add(a); }).className, "System.ArgumentException");
    EXPECT_EQ(Order(list, items), "ADC") << "a failed add leaves the list as it was";

    list->Clear();
    for (PoolItem* item : {a, b, c})
        list->Add(item);
    // A forward walk that removes a by moving the last item into its place puts c in slot 0. That
    // slot has to be tested again, or c would survive.
    list->RemoveAll([&](PoolItem* item) { return item == a || item == c; });
    EXPECT_EQ(Order(list, items), "B");

    list->Clear();
    for (PoolItem* item : {d, a, c, b})
        list->Add(item);
    list->Sort([](PoolItem* x, PoolItem* y) { return x->serial < y->serial; });
    EXPECT_EQ(Order(list, items), "ABCD");

    // Replacing a must also drop it from the map, which Contains() checks below.
    list->set_Item(0, e);
    EXPECT_EQ(Order(list, items), "EBCD");
    EXPECT_FALSE(list->Contains(a));
    // Four items are left, so 4 is the first index out of range.
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { list->RemoveAt(4); }).className, "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { list->Insert(0, a); }).className, "System.NotSupportedException");
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { list->GetEnumerator(); }).className, "System.NotImplementedException");
    // Four items copied from index 1 fill slots 1 to 4 of the five, so e lands in 1 and d in 4.
    auto* copy = managed::ArrayOf<PoolItem*>::New(5);
    list->CopyTo(copy, 1);
    EXPECT_EQ(copy->Data()[1], e);
    EXPECT_EQ(copy->Data()[4], d);
}
} // namespace
