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

    // The best variant for `request`: one point per requested keyword it has, minus sixteen per
    // keyword it has that was not requested; an earlier variant keeps a tie; keys in
    // `unsupported` are never chosen. -1 when nothing qualifies.
    static int32_t FindBestVariant(const ShaderKeywordSet& request, std::span<const ShaderKeywordSet> keys,
        std::span<const ShaderKeywordSet> unsupported);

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
