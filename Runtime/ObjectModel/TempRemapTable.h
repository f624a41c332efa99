#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <algorithm>

// Source-to-clone instance-id pairs of one clone operation: filled in production order, then
// sorted by source id and searched by bisection.
class TempRemapTable
{
public:
    struct Pair
    {
        InstanceID source;
        InstanceID clone;
    };
    static_assert(sizeof(Pair) == 8);

    TempRemapTable()
        : m_Pairs(kMemTempAlloc)
    {
        m_Pairs.reserve(64);
    }

    void Add(InstanceID source, InstanceID clone) { m_Pairs.push_back(Pair {source, clone}); }
    void Sort()
    {
        std::sort(m_Pairs.begin(), m_Pairs.end(), [](const Pair& a, const Pair& b) { return a.source < b.source; });
    }
    // The clone of a source, 0 when the source is not in the (sorted) table.
    InstanceID Find(InstanceID source) const
    {
        const Pair* it = std::lower_bound(
            m_Pairs.begin(), m_Pairs.end(), source, [](const Pair& pair, InstanceID id) { return pair.source < id; });
        return it != m_Pairs.end() && it->source == source ? it->clone : 0;
    }

    size_t size() const { return m_Pairs.size(); }
    bool empty() const { return m_Pairs.empty(); }
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<Pair> m_Pairs;
};
