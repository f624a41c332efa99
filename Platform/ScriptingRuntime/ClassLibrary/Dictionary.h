/*
 * Implements the generic dictionary as a native template and describes each instance to the
 * runtime. A lookup hashes the key, picks a bucket and follows 1-based links through the next
 * array until hash and key both match. Insertions search first and then go through InsertNew,
 * which takes a freed entry if there is one and otherwise the next unused one, growing the arrays
 * when they are full. The five arrays always have equal length and are replaced together, so a
 * pointer into one of them must not be kept across an insertion.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace managed
{
// System.Collections.Generic.Dictionary`2, the generic definition (never instantiated).
struct DictionaryDefinition : Object
{
};
RADIR_MANAGED_TYPE(DictionaryDefinition);

// An instance Dictionary<K, V>: chained hashing over parallel managed arrays, so the collector
// sees every key and value. Keys compare as the default comparer does for the types the scripts
// key by: strings by their text (or by the comparer given at construction), other references by
// identity, values by their bits. Freed entries are reused before the arrays grow; the count never
// shrinks the arrays.
template<class K, class V> struct Dictionary : Object
{
    ArrayOf<int32_t>* buckets; // 1-based entry index of each chain's head, 0 for an empty bucket
    ArrayOf<int32_t>* next; // 1-based index of the next entry in the chain (or the free list), 0 at the end
    ArrayOf<int32_t>* hashes; // -1 for a free entry
    ArrayOf<K>* keys;
    ArrayOf<V>* values;
    // Entries at or above this index hold no live data. After three additions and one removal used
    // is 3, freeCount 1 and the count 2.
    int32_t used; // entries handed out so far, free ones included
    int32_t freeList; // 1-based
    int32_t freeCount;
    // Goes up with each insertion, overwrite, removal and Clear. Grow leaves it alone, as the
    // insertion that called it does the counting.
    int32_t version;
    StringComparer* comparer; // string keys only; null compares ordinally

    static Dictionary* New(StringComparer* keyComparer = nullptr)
    {
        auto* dictionary = static_cast<Dictionary*>(Heap::AllocateObject(ClassOf<Dictionary>()));
        if (dictionary == nullptr)
            RaiseOutOfMemory();
        dictionary->ConstructWithComparer(keyComparer);
        return dictionary;
    }

    void Construct() { Resize(0); }
    void ConstructWithComparer(StringComparer* keyComparer)
    {
        // Other key types ignore the argument, since HashOf and SameKey consult the comparer for
        // strings only.
        comparer = std::is_same_v<K, String*> ? keyComparer : nullptr;
        Resize(0);
    }
    int32_t get_Count() const { return used - freeCount; }
    void Add(K key, V value) { Insert(key, value, true); }
    void set_Item(K key, V value) { Insert(key, value, false); }
    // Add for a key that may be present: one search, and false (nothing changed) when it is.
    bool TryAdd(K key, V value)
    {
        CheckKey(key);
        const int32_t hash = HashOf(key);
        if (FindHashed(key, hash) >= 0)
            return false;
        InsertNew(key, value, hash);
        return true;
    }
    V get_Item(K key) const
    {
        const int32_t entry = Find(key);
        if (entry < 0)
            Raise(ClassOf<KeyNotFoundException>(), "The given key was not present in the dictionary.");
        return values->Data()[entry];
    }
    bool TryGetValue(K key, V& value) const
    {
        const int32_t entry = Find(key);
        // A missing key still writes the output, with the zero value of V.
        value = entry >= 0 ? values->Data()[entry] : V {};
        return entry >= 0;
    }
    bool ContainsKey(K key) const { return Find(key) >= 0; }
    bool Remove(K key)
    {
        CheckKey(key);
        const int32_t hash = HashOf(key);
        // Points at the slot that refers to the current entry, either the bucket head or the next
        // link of the entry before it, so unlinking is one assignment in both cases.
        int32_t* link = &buckets->Data()[Bucket(hash)];
        while (*link != 0)
        {
            const int32_t entry = *link - 1;
            if (hashes->Data()[entry] == hash && SameKey(keys->Data()[entry], key))
            {
                *link = next->Data()[entry];
                // Marks the entry as free for ForEach, which walks the arrays and not the chains.
                hashes->Data()[entry] = -1;
                // Clearing key and value keeps a freed entry from holding objects alive for the
                // collector.
                keys->Data()[entry] = K {};
                values->Data()[entry] = V {};
                // Pushes the entry onto the free list, which reuses the next array. Removing entry
                // 0 and then entry 2 leaves freeList at 3, next[2] at 1 and next[0] at 0, so entry
                // 2 is reused first.
                next->Data()[entry] = freeList;
                freeList = entry + 1;
                ++freeCount;
                ++version;
                return true;
            }
            link = &next->Data()[entry];
        }
        return false;
    }
    // Visits every key and value in the order the enumerator gives: entry order, where a freed
    // entry is reused by a later insertion.
    template<class F> void ForEach(F&& visit) const
    {
        // With A, B, C added, B removed and D added, the order is A, D, C.
        for (int32_t entry = 0; entry < used; ++entry)
        {
            if (hashes->Data()[entry] != -1)
                visit(keys->Data()[entry], values->Data()[entry]);
        }
    }
    // Keeps the capacity: clearing allocates nothing.
    void Clear()
    {
        if (used > 0)
        {
            // All buckets are cleared, because a chain can start in any of them; keys and values
            // need it only up to used. Old hashes and links may stay: no bucket leads to them, and
            // InsertNew overwrites both before an entry is reachable again.
            std::memset(static_cast<void*>(buckets->Data()), 0, sizeof(int32_t) * buckets->GetLength());
            std::memset(static_cast<void*>(keys->Data()), 0, sizeof(K) * static_cast<size_t>(used));
            std::memset(static_cast<void*>(values->Data()), 0, sizeof(V) * static_cast<size_t>(used));
        }
        used = 0;
        freeList = 0;
        freeCount = 0;
        ++version;
    }

private:
    static void CheckKey(const K& key)
    {
        if constexpr (std::is_pointer_v<K>)
        {
            if (key == nullptr)
                RaiseArgumentNull("key");
        }
    }
    int32_t HashOf(const K& key) const
    {
        // Strings are hashed by the same comparer that SameKey uses. Keys that compare equal must
        // hash equal, or a lookup would search the wrong bucket.
        if constexpr (std::is_same_v<K, String*>)
            return comparer != nullptr ? comparer->TableHash(key) : StringComparer::OrdinalTableHash(key);
        if constexpr (sizeof(K) <= sizeof(uint64_t))
        {
            // References and small values, the keys of the per-frame queues: one mixed word.
            uint64_t bits = 0;
            // The bytes beyond sizeof(K) stay zero, so equal keys give equal words. The mixing
            // then spreads the high bits into the low ones, which helps pointers, whose lowest
            // bits are alike through alignment.
            std::memcpy(&bits, &key, sizeof(K));
            bits ^= bits >> 31;
            bits *= 0xBF58476D1CE4E5B9ull;
            bits ^= bits >> 29;
            // Dropping the sign bit keeps the hash apart from the free mark -1 and makes the
            // remainder in Bucket a valid index.
            return static_cast<int32_t>((bits ^ (bits >> 32)) & 0x7fffffff);
        }
        uint64_t bits = 1469598103934665603ull;
        unsigned char bytes[sizeof(K)];
        std::memcpy(bytes, &key, sizeof(K));
        // Larger keys are folded in byte by byte; the multiplication after each step makes the
        // result depend on the order of the bytes.
        for (unsigned char byte : bytes)
            bits = (bits ^ byte) * 1099511628211ull;
        return static_cast<int32_t>((bits ^ (bits >> 32)) & 0x7fffffff);
    }
    bool SameKey(const K& a, const K& b) const
    {
        // The same reference is accepted at once; the texts are compared only for different
        // objects.
        if constexpr (std::is_same_v<K, String*>)
            return comparer != nullptr ? comparer->Equals(a, b) : (a == b || a->View() == b->View());
        // Compares exactly the bytes that HashOf reads, so equal keys cannot end up in different
        // buckets.
        return std::memcmp(&a, &b, sizeof(K)) == 0;
    }
    // Resize never makes fewer than 3 buckets, so the divisor is not zero. Hash 10 falls into
    // bucket 1 of 3 and into bucket 3 of 7.
    int32_t Bucket(int32_t hash) const { return hash % static_cast<int32_t>(buckets->GetLength()); }

    int32_t Find(const K& key) const
    {
        CheckKey(key);
        return FindHashed(key, HashOf(key));
    }
    int32_t FindHashed(const K& key, int32_t hash) const
    {
        for (int32_t link = buckets->Data()[Bucket(hash)]; link != 0; link = next->Data()[link - 1])
        {
            // The stored hash is compared first, which spares most key comparisons within a chain.
            // The result is a 0-based index, one less than the link.
            if (hashes->Data()[link - 1] == hash && SameKey(keys->Data()[link - 1], key))
                return link - 1;
        }
        return -1;
    }

    void Insert(const K& key, const V& value, bool adding)
    {
        CheckKey(key);
        const int32_t hash = HashOf(key);
        if (const int32_t entry = FindHashed(key, hash); entry >= 0)
        {
            // This is the only difference between Add and set_Item: the first refuses a present
            // key, the second replaces its value in place.
            if (adding)
                RaiseArgument("An item with the same key has already been added.");
            values->Data()[entry] = value;
            ++version;
            return;
        }
        InsertNew(key, value, hash);
    }

    // The caller must have found the key absent and must pass its own HashOf result; nothing here
    // looks for a duplicate.
    void InsertNew(const K& key, const V& value, int32_t hash)
    {
        int32_t entry;
        // Taking free entries first means that Grow runs only when none are left, and Grow depends
        // on that.
        if (freeCount > 0)
        {
            entry = freeList - 1;
            freeList = next->Data()[entry];
            --freeCount;
        }
        else
        {
            if (used == static_cast<int32_t>(keys->GetLength()))
                Grow();
            entry = used++;
        }
        // Taken after Grow, which replaces the buckets array and changes the bucket a hash maps
        // to.
        int32_t& head = buckets->Data()[Bucket(hash)];
        hashes->Data()[entry] = hash;
        keys->Data()[entry] = key;
        values->Data()[entry] = value;
        // The new entry becomes the head of its chain, so the old head has to be saved in its link
        // before it is overwritten.
        next->Data()[entry] = head;
        head = entry + 1;
        ++version;
    }

    // Fresh, empty arrays of the capacity (at least 3).
    void Resize(int32_t capacity)
    {
        // Version and comparer are not touched, so Grow can use this without losing the comparer.
        capacity = capacity < 3 ? 3 : capacity;
        buckets = ArrayOf<int32_t>::New(capacity);
        next = ArrayOf<int32_t>::New(capacity);
        hashes = ArrayOf<int32_t>::New(capacity);
        keys = ArrayOf<K>::New(capacity);
        values = ArrayOf<V>::New(capacity);
        used = 0;
        freeList = 0;
        freeCount = 0;
    }

    // Twice the entries, every chain rebuilt; entries keep their indexes.
    void Grow()
    {
        // Resize overwrites the fields, so the old arrays are held in locals for the copy. The old
        // next array is not needed, as every link is made anew.
        ArrayOf<int32_t>* oldHashes = hashes;
        ArrayOf<K>* oldKeys = keys;
        ArrayOf<V>* oldValues = values;
        const int32_t oldUsed = used;
        // Capacities run 3, 7, 15, 31; the odd length keeps the remainder from depending on the
        // low bits of the hash alone.
        Resize(static_cast<int32_t>(oldKeys->GetLength()) * 2 + 1);
        for (int32_t entry = 0; entry < oldUsed; ++entry)
        {
            // No entry is free at this point, so the hash is never -1, which would give a negative
            // bucket. Stored hashes are reused and keys are not hashed again.
            const int32_t hash = oldHashes->Data()[entry];
            int32_t& head = buckets->Data()[Bucket(hash)];
            hashes->Data()[entry] = hash;
            keys->Data()[entry] = oldKeys->Data()[entry];
            values->Data()[entry] = oldValues->Data()[entry];
            next->Data()[entry] = head;
            head = entry + 1;
        }
        // Resize set this to 0; restoring it makes the copied entries count again.
        used = oldUsed;
    }
};

template<class K, class V> void DescribeDictionary(ClassBuilder<Dictionary<K, V>>& builder)
{
    using Self = Dictionary<K, V>;
    // Records K and V as the type arguments of this instance.
    builder.template GenericArguments<K, V>();
    builder.AddField("buckets", &Self::buckets).Private();
    // Several names in the metadata differ from the C++ members, here linkSlots for next, so code
    // that looks a field up by name must use the string given here.
    builder.AddField("linkSlots", &Self::next).Private();
    builder.AddField("hashes", &Self::hashes).Private();
    builder.AddField("keySlots", &Self::keys).Private();
    builder.AddField("valueSlots", &Self::values).Private();
    builder.AddField("touchedSlots", &Self::used).Private();
    builder.AddField("emptySlot", &Self::freeList).Private();
    builder.AddField("freeCount", &Self::freeCount).Private();
    builder.AddField("generation", &Self::version).Private();
    builder.AddField("comparer", &Self::comparer).Private();
    // Both constructors share the name .ctor and differ in their parameters. New, TryAdd and
    // ForEach are not registered, so they can be called from C++ but not found through the class.
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::ConstructWithComparer>(".ctor");
    builder.template AddMethod<&Self::get_Count>("get_Count");
    builder.template AddMethod<&Self::Add>("Add");
    builder.template AddMethod<&Self::set_Item>("set_Item");
    builder.template AddMethod<&Self::get_Item>("get_Item");
    builder.template AddMethod<&Self::TryGetValue>("TryGetValue");
    builder.template AddMethod<&Self::ContainsKey>("ContainsKey");
    builder.template AddMethod<&Self::Remove>("Remove");
    builder.template AddMethod<&Self::Clear>("Clear");
}

template<class K, class V> const ClassDescriptor& ManagedDescriptorOf(TypeTag<Dictionary<K, V>>)
{
    // Keys and values are hashed, compared and cleared as raw bytes, which is valid only for
    // trivially copyable types.
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>);
    // One static for each pair of K and V, so every use of the same instance shares one
    // descriptor.
    static const ClassDescriptor descriptor {"System.Collections.Generic", "Dictionary`2", ClassCategory::Reference,
        TypeKind::GenericInst, kTypePublic | kTypeSerializable, sizeof(Dictionary<K, V>), alignof(Dictionary<K, V>),
        &DescriptorOf<Object>, &DescribeTrampoline<Dictionary<K, V>, &DescribeDictionary<K, V>>,
        &typeid(Dictionary<K, V>), &DescriptorOf<DictionaryDefinition>, 0};
    return descriptor;
}

} // namespace managed
