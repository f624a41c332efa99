#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"

#include <algorithm>
#include <cstring>

// An element whose first 16 bytes are its id, with a value after it.
struct IdWithHashValue
{
    Hash128 id;
    Hash128 value;
};
static_assert(sizeof(IdWithHashValue) == 32);

struct IdWithInstanceValue
{
    Hash128 id;
    int32_t value;
};
static_assert(sizeof(IdWithInstanceValue) == 24);

// What one set lacks and holds against another: "added" holds the wanted set's elements the
// current set lacks, "removed" the current set's elements the wanted set lacks.
template<class Current, class Wanted = Current> struct SortedIdSetDiff
{
    dynamic_array<Wanted> added {kMemTempAlloc};
    dynamic_array<Current> removed {kMemTempAlloc};
};

// Elements keyed by a leading 128-bit id, sorted and de-duplicated lazily, with a content hash
// over the ids so that two sets compare in constant time. Sets of different element types with
// the same ids hash alike.
//
// Threads: one thread at a time; even reads sort and hash on demand.
template<class T> class SortedIdSet
{
public:
    static_assert(sizeof(T) >= sizeof(Hash128));

    explicit SortedIdSet(MemoryLabel label = kMemDefault)
        : m_Elements(label)
    {
    }

    static Hash128 IdOf(const T& element)
    {
        Hash128 id;
        std::memcpy(id.u64, &element, sizeof(id.u64));
        return id;
    }

    void Append(const T& element)
    {
        if (m_Elements.size() == m_Elements.capacity())
            m_Elements.reserve(m_Elements.empty() ? 1 : m_Elements.capacity() * 2);
        m_Elements.push_back(element);
        MarkChanged();
    }

    void EnsureSorted()
    {
        if (!m_NeedsSort)
            return;
        if (m_Elements.size() >= 2)
        {
            std::sort(m_Elements.begin(), m_Elements.end(), [](const T& a, const T& b) { return IdOf(a) < IdOf(b); });
            T* kept = std::unique(
                m_Elements.begin(), m_Elements.end(), [](const T& a, const T& b) { return IdOf(a) == IdOf(b); });
            m_Elements.erase(kept, m_Elements.end());
        }
        m_NeedsSort = false;
    }

    Hash128 GetContentHash()
    {
        if (m_HashStale)
        {
            EnsureSorted();
            Hash128 hash;
            for (const T& element : m_Elements)
            {
                const Hash128 id = IdOf(element);
                SpookyHash::Hash128(&id, sizeof(id), &hash.u64[0], &hash.u64[1]);
            }
            m_ContentHash = hash;
            m_HashStale = false;
        }
        return m_ContentHash;
    }

    template<class Other> bool SameContent(SortedIdSet<Other>& other)
    {
        return GetContentHash() == other.GetContentHash();
    }

    T* Find(const Hash128& id)
    {
        EnsureSorted();
        T* found = std::lower_bound(m_Elements.begin(), m_Elements.end(), id,
            [](const T& element, const Hash128& key) { return IdOf(element) < key; });
        return found != m_Elements.end() && IdOf(*found) == id ? found : m_Elements.end();
    }

    // The place where the element was (now holding the former last element), or the end.
    T* Erase(const Hash128& id)
    {
        T* found = Find(id);
        if (found == m_Elements.end())
            return found;
        *found = m_Elements.back();
        m_Elements.pop_back();
        MarkChanged();
        return found;
    }

    void Clear()
    {
        m_Elements.clear_dealloc();
        MarkChanged();
    }

    // Fills the diff (left as it was when both sets hold the same ids) and returns the number of
    // changes.
    template<class Wanted>
    static int32_t Diff(SortedIdSet& current, SortedIdSet<Wanted>& wanted, SortedIdSetDiff<T, Wanted>& diff)
    {
        if (current.GetContentHash() == wanted.GetContentHash())
            return 0;
        current.EnsureSorted();
        wanted.EnsureSorted();
        const T* have = current.begin();
        const Wanted* want = wanted.begin();
        while (have != current.end() && want != wanted.end())
        {
            const Hash128 haveId = IdOf(*have);
            const Hash128 wantId = SortedIdSet<Wanted>::IdOf(*want);
            if (haveId == wantId)
            {
                ++have;
                ++want;
            }
            else if (wantId < haveId)
                diff.added.push_back(*want++);
            else
                diff.removed.push_back(*have++);
        }
        for (; want != wanted.end(); ++want)
            diff.added.push_back(*want);
        for (; have != current.end(); ++have)
            diff.removed.push_back(*have);
        return int32_t(diff.added.size() + diff.removed.size());
    }

    size_t size() const { return m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    T* begin() { return m_Elements.begin(); }
    T* end() { return m_Elements.end(); }
    const dynamic_array<T>& GetElements() const { return m_Elements; }

private:
    void MarkChanged()
    {
        m_NeedsSort = true;
        m_HashStale = true;
    }

    dynamic_array<T> m_Elements;
    bool m_NeedsSort = false;
    Hash128 m_ContentHash;
    bool m_HashStale = false;
};
