#pragma once

#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <span>

namespace ShaderDef
{
// The variant chosen for each requested keyword set: an index into the program's variants, or
// -1 when none fits. Only the first keyword word is hashed; most keyword ids are below 64.
class VariantCache
{
public:
    static constexpr int32_t kNoVariant = -1;

    VariantCache();

    // The cached choice for `request`, or false when the request was never cached.
    bool Find(const ShaderKeywordSet& request, int32_t& variant) const;
    void Insert(const ShaderKeywordSet& request, int32_t variant);
    void Clear();
    size_t Size() const { return m_Map.size(); }

    struct FirstWordHash
    {
        size_t operator()(const ShaderKeywordSet& key) const;
    };

private:
    // The map's reserved key: the first 64 keywords all on, none of the rest.
    static ShaderKeywordSet EmptyKey();

    google::dense_hash_map<ShaderKeywordSet, int32_t, FirstWordHash> m_Map;
    // The entry inserted last, answered without the map: most passes ask for one set every draw.
    ShaderKeywordSet m_LastKey;
    int32_t m_LastVariant = kNoVariant;
    bool m_HasLast = false;
};
} // namespace ShaderDef
