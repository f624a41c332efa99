/*
 * Remembers the variant index for each keyword set in a hash map, with the last insert kept beside
 * it as a shortcut that Find tries first.
 */
#include "Runtime/ShaderDef/VariantCache.h"

namespace ShaderDef
{
size_t VariantCache::FirstWordHash::operator()(const ShaderKeywordSet& key) const
{
    uint64_t h = key.words[0];
    h = h + (h << 12) + 0x7ED55D16u;
    h = h ^ (h >> 19);
    h = h ^ 0xC761C23Cu;
    h = h + (h << 5);
    h = h + 0x165667B1u;
    return size_t(h);
}

VariantCache::VariantCache()
{
    // dense_hash_map needs its empty key before the first insert.
    m_Map.set_empty_key(EmptyKey());
}

ShaderKeywordSet VariantCache::EmptyKey()
{
    ShaderKeywordSet empty;
    empty.words[0] = ~uint64_t(0);
    return empty;
}

bool VariantCache::Find(const ShaderKeywordSet& request, int32_t& variant) const
{
    // The map must not be searched for its empty key. On a miss `variant` keeps its old value.
    if (request == EmptyKey())
        return false;
    if (m_HasLast && request == m_LastKey)
    {
        variant = m_LastVariant;
        return true;
    }
    auto it = m_Map.find(request);
    if (it == m_Map.end())
        return false;
    variant = it->second;
    return true;
}

void VariantCache::Insert(const ShaderKeywordSet& request, int32_t variant)
{
    // The map cannot hold its empty key: that one request is scored anew each time.
    if (request == EmptyKey())
        return;
    m_Map[request] = variant;
    m_LastKey = request;
    m_LastVariant = variant;
    m_HasLast = true;
}

void VariantCache::Clear()
{
    m_Map.clear();
    // Without this the last entry would still be answered after the map is emptied.
    m_HasLast = false;
}

} // namespace ShaderDef
