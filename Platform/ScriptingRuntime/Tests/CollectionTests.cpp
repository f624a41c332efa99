/*
 * Tests the library's containers, dates, monitors and string builder through the calls managed
 * code would make. Several tests go beneath the public methods: LongestChain walks a dictionary's
 * internal links to measure how well its hash spreads keys, and the builder test reads the heap's
 * allocation counter. Misuse is checked through Raised, which gives the class name of the
 * exception. State that outlives a test, namely the process time zone, is cleared by the test that
 * sets it.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Monitor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{
class ClassLibraryCollections : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }

    template<class F> static std::string Raised(F&& call)
    {
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            return thrown.GetException()->GetClass()->GetFullName();
        }
        return "(nothing raised)";
    }

    // Follows each bucket through the next links and returns the greatest number of entries met.
    // Links are entry indexes plus one, with 0 as the end: a head of 3 means entry 2, whose
    // successor is in next[2]. Relies on the chains having no loop.
    template<class K, class V> static int32_t LongestChain(managed::Dictionary<K, V>* table)
    {
        int32_t longest = 0;
        for (int32_t head : *table->buckets)
        {
            int32_t length = 0;
            for (int32_t link = head; link != 0; link = table->next->Data()[link - 1])
                ++length;
            longest = std::max(longest, length);
        }
        return longest;
    }
};
} // namespace

TEST_F(ClassLibraryCollections, HashtableKeysMatchByTextAndValueAndKeepTheirOrder)
{
    managed::Hashtable* table = managed::Hashtable::New();
    table->Add(managed::String::NewFromUTF8("b"), managed::Box(int32_t(2)));
    table->Add(managed::Box(int32_t(7)), managed::String::NewFromUTF8("seven"));
    // A null value is allowed while a null key is refused, as the last check of this group shows.
    table->Add(managed::String::NewFromUTF8("a"), nullptr);
    EXPECT_EQ(table->get_Count(), 3);
    EXPECT_EQ(managed::UnboxAs<int32_t>(table->get_Item(managed::String::NewFromUTF8("b"))), 2) << "a new string, same text";
    EXPECT_TRUE(table->ContainsKey(managed::Box(int32_t(7))));
    EXPECT_FALSE(table->ContainsKey(managed::Box(int64_t(7)))) << "another value type is another key";
    // The key is present although its value is null, so a second Add must still be refused.
    EXPECT_EQ(Raised([&] { table->Add(managed::String::NewFromUTF8("a"), nullptr); }), "System.ArgumentException");
    EXPECT_EQ(Raised([&] { table->Add(nullptr, nullptr); }), "System.ArgumentNullException");

    // Replacing the value must leave "b" in its place, or the walk below would not give "ba".
    table->set_Item(managed::String::NewFromUTF8("b"), managed::Box(int32_t(3)));
    // Only string keys remain after this, which the cast in the loop depends on.
    table->Remove(managed::Box(int32_t(7)));
    managed::HashtableEnumerator* walk = table->GetEnumerator();
    std::string keys;
    while (walk->MoveNext())
        keys += static_cast<managed::String*>(walk->get_Key())->ToUTF8();
    EXPECT_EQ(keys, "ba");

    managed::HashtableEnumerator* stale = table->GetEnumerator();
    EXPECT_TRUE(stale->MoveNext());
    // Adding a key after the walk has begun makes the enumerator out of date, and its next step
    // raises instead of reading a changed table.
    table->Add(managed::String::NewFromUTF8("c"), nullptr);
    EXPECT_EQ(Raised([&] { stale->MoveNext(); }), "System.InvalidOperationException");
}

TEST_F(ClassLibraryCollections, ArrayListGrowsAndChecksItsIndexes)
{
    managed::ArrayList* list = managed::ArrayList::New();
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(list->Add(managed::Box(i)), i);
    EXPECT_EQ(list->get_Count(), 9);
    EXPECT_EQ(managed::UnboxAs<int32_t>(list->get_Item(8)), 8);
    // With nine items, 9 is the first index past the end.
    EXPECT_EQ(Raised([&] { list->get_Item(9); }), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(Raised([&] { list->get_Item(-1); }), "System.ArgumentOutOfRangeException");
    managed::ArrayListEnumerator* walk = list->GetEnumerator();
    int32_t sum = 0;
    while (walk->MoveNext())
        sum += managed::UnboxAs<int32_t>(walk->get_Current());
    // 0 to 8 add up to 36, so no item was skipped or seen twice.
    EXPECT_EQ(sum, 36);
}

TEST_F(ClassLibraryCollections, DatesKeepKindAndConvertLocalTimeToUniversal)
{
    managed::DateTime utc {};
    utc.ConstructWithKind(631139040000000000ll, managed::DateTimeKind::Utc);
    // A time already marked universal comes back with its ticks unchanged.
    EXPECT_EQ(utc.ToUniversalTime().get_Ticks(), 631139040000000000ll);
    EXPECT_EQ(utc.ToUniversalTime().get_Kind(), managed::DateTimeKind::Utc);

    // In this form of zone name a minus sign means east of Greenwich. The C library is only sure
    // to notice the change after tzset.
    setenv("TZ", "Etc/GMT-2", 1); // two hours east of UTC
    tzset();
    managed::DateTime local {};
    local.ConstructWithKind(631139040000000000ll, managed::DateTimeKind::Local);
    // A tick is 100 nanoseconds, or 10,000,000 to the second. Two hours are 72,000,000,000 ticks,
    // and they are subtracted because local time runs ahead.
    EXPECT_EQ(local.ToUniversalTime().get_Ticks(), 631139040000000000ll - 2 * 3600 * 10000000ll);
    // The zone belongs to the whole process, so leaving it set would shift local times in later
    // tests. The check above is an EXPECT, which lets a failing run reach this line as well.
    unsetenv("TZ");
    tzset();

    managed::DateTime bad {};
    EXPECT_EQ(Raised([&] { bad.Construct(-1); }), "System.ArgumentOutOfRangeException");
}

// A string key found only by the same object would make every text looked up from another string
// (a file, a concatenation) miss.
TEST_F(ClassLibraryCollections, DictionaryStringKeysMatchByTextAndEntriesKeepTheirOrder)
{
    auto* table = managed::Dictionary<managed::String*, int32_t>::New();
    table->Add(managed::String::NewFromUTF8("play"), 1);
    table->Add(managed::String::NewFromUTF8("quit"), 2);
    // An empty string is an ordinary key, unlike a null one.
    table->Add(managed::String::NewFromUTF8(""), 3);
    int32_t value = 0;
    EXPECT_TRUE(table->TryGetValue(managed::String::NewFromUTF8("quit"), value)) << "a new string, same text";
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(table->ContainsKey(managed::String::NewFromUTF8("")));
    EXPECT_FALSE(table->ContainsKey(managed::String::NewFromUTF8("Play")));
    EXPECT_EQ(Raised([&] { table->Add(managed::String::NewFromUTF8("play"), 4); }), "System.ArgumentException");
    // Frees the first entry, and "again" then moves into it.
    EXPECT_TRUE(table->Remove(managed::String::NewFromUTF8("play")));
    table->Add(managed::String::NewFromUTF8("again"), 5);
    std::string order;
    table->ForEach([&order](managed::String* key, int32_t) { order += key->ToUTF8() + ";"; });
    // The final pair of semicolons is the one after "quit" and the one after the empty key.
    EXPECT_EQ(order, "again;quit;;") << "a freed entry is reused first";
}

// "Aa" and "BB" share a 31-based hash, so every string of n such pairs shares one: 4,096 keys a
// file could hold. Chained by that hash they would make one chain; the table's own hash spreads them.
TEST_F(ClassLibraryCollections, KeysSharingTheirStringHashDoNotShareAChain)
{
    // With the factor 31, "Aa" is 65 * 31 + 97 and "BB" is 66 * 31 + 66, both 2112. Equal pieces
    // in either order therefore give equal hashes.
    EXPECT_EQ(managed::String::NewFromUTF8("AaBB")->GetHashCode(), managed::String::NewFromUTF8("BBAa")->GetHashCode());
    // Null selects the table's default comparison. Each comparer brings its own way of hashing, so
    // all three are measured.
    for (managed::StringComparer* comparer : {static_cast<managed::StringComparer*>(nullptr),
             managed::StringComparer::get_Ordinal(), managed::StringComparer::get_OrdinalIgnoreCase()})
    {
        auto* table = managed::Dictionary<managed::String*, int32_t>::New(comparer);
        constexpr int32_t kPairs = 12;
        // Each bit picks one pair, the lowest bit the first, so 4,096 different keys of 24
        // characters result. They stay different without regard to case, so Add raises nothing
        // under the third comparer.
        for (int32_t bits = 0; bits < (1 << kPairs); ++bits)
        {
            std::string key;
            for (int32_t pair = 0; pair < kPairs; ++pair)
                key += (bits >> pair & 1) != 0 ? "Aa" : "BB";
            table->Add(managed::String::NewFromUTF8(key), bits);
        }
        // A single shared chain would be 4,096 long. The bound of 16 leaves room for ordinary
        // unevenness.
        EXPECT_LT(LongestChain(table), 16) << (comparer == nullptr ? "default" : comparer->ignoreCase ? "ignore case" : "ordinal");
        int32_t value = -1;
        // Chooses lower-case text when case is ignored, so the lookup also proves that the hash
        // and the comparison treat case alike.
        EXPECT_TRUE(table->TryGetValue(
            managed::String::NewFromUTF8(
                comparer != nullptr && comparer->ignoreCase ? "aabbaabbaabbaabbaabbaabb" : "AaBBAaBBAaBBAaBBAaBBAaBB"),
            value));
        // The text begins with "Aa" and alternates, which sets bits 0, 2, 4, 6, 8 and 10.
        EXPECT_EQ(value, 0b010101010101);
    }
}

// Reference keys lie at evenly spaced, aligned addresses; the table's hash of them must still
// spread them. TryAdd leaves a present key's value and adds an absent key once.
TEST_F(ClassLibraryCollections, ReferenceKeysSpreadOverTheChainsAndTryAddKeepsAPresentKey)
{
    // Declared with Object keys, so the strings added below are keyed as references and not by
    // their text.
    auto* table = managed::Dictionary<managed::Object*, int32_t>::New();
    constexpr int32_t kKeys = 4096;
    for (int32_t i = 0; i < kKeys; ++i)
        table->Add(managed::String::NewFromUTF8(std::to_string(i)), i);
    EXPECT_LT(LongestChain(table), 16);

    // Entries fill in the order of adding, so entry 7 holds the key that was stored with the value
    // 7.
    managed::Object* present = table->keys->Data()[7];
    EXPECT_FALSE(table->TryAdd(present, 99));
    EXPECT_EQ(table->get_Item(present), 7);
    managed::Object* absent = managed::String::NewFromUTF8("absent");
    EXPECT_TRUE(table->TryAdd(absent, 5));
    // The key went in with 5 just before, so this call must report false and leave that value. The
    // count then grows by one, not two.
    EXPECT_FALSE(table->TryAdd(absent, 6));
    EXPECT_EQ(table->get_Item(absent), 5);
    EXPECT_EQ(table->get_Count(), kKeys + 1);
}

TEST_F(ClassLibraryCollections, MonitorsAreReentrantAndExclusive)
{
    managed::Object* gate = managed::New<managed::Object>();
    managed::Monitor::Enter(gate);
    // Entering twice from one thread must not block, and it takes two exits to release the
    // monitor.
    managed::Monitor::Enter(gate);
    EXPECT_TRUE(managed::Monitor::IsEntered(gate));
    managed::Monitor::Exit(gate);
    EXPECT_TRUE(managed::Monitor::IsEntered(gate)) << "one exit per enter";

    std::atomic<bool> entered {false};
    std::thread other(
        [&]
        {
            managed::MonitorScope scope(gate);
            // Set only once the scope has the monitor, so the flag shows when the other thread got
            // in.
            entered = true;
        });
    // Gives the other thread time to reach the monitor. If it starts late the check below still
    // passes, so a slow machine cannot make this test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load()) << "another thread waits while this one holds it";
    // The second exit frees the monitor. It has to come before the join, which would otherwise
    // wait for a thread that waits for this one.
    managed::Monitor::Exit(gate);
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_FALSE(managed::Monitor::IsEntered(gate));
    EXPECT_EQ(Raised([&] { managed::Monitor::Exit(gate); }), "System.InvalidOperationException");
    EXPECT_EQ(Raised([] { managed::Monitor::Enter(nullptr); }), "System.ArgumentNullException");
}

// Appends fill the capacity without allocating, then the buffer doubles keeping what is there;
// clearing keeps the capacity. Only ToString makes a string.
TEST_F(ClassLibraryCollections, AStringBuilderGrowsOnlyPastItsCapacity)
{
    managed::StringBuilder* builder = managed::StringBuilder::New(4);
    // Made before the counter is read, so its own allocation is not counted. The counter covers
    // this thread alone, so other threads cannot disturb the comparison.
    managed::String* tail = managed::String::New(u"bcd");
    const size_t before = managed::Heap::GetThreadAllocatedBytes();
    // One character and three more fill the capacity of 4 exactly, and the null string adds
    // nothing.
    builder->Append(u'a')->AppendString(tail)->AppendString(nullptr);
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), before);
    EXPECT_EQ(builder->get_Capacity(), 4);
    // The fifth character does not fit, so the capacity goes from 4 to 8.
    builder->Append(u'e');
    EXPECT_EQ(builder->get_Capacity(), 8);
    EXPECT_EQ(builder->View(), u"abcde");
    builder->set_Chars(0, u'A');
    EXPECT_EQ(builder->get_Chars(0), u'A');
    EXPECT_EQ(builder->ToString()->View(), u"Abcde");
    builder->Clear()->Append(u'x');
    EXPECT_EQ(builder->get_Capacity(), 8);
    EXPECT_EQ(builder->View(), u"x");
    // One character is left after clearing, so index 1 is out of range although the capacity is 8:
    // the length sets the limit.
    EXPECT_EQ(Raised([&] { builder->get_Chars(1); }), "System.IndexOutOfRangeException");
    EXPECT_EQ(Raised([] { managed::StringBuilder::New(-1); }), "System.ArgumentOutOfRangeException");
}
