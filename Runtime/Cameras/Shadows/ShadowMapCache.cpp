/*
 * Borrowed shadow textures sit in a map keyed by light id until Clear, called directly or by the
 * destructor, gives them back to the temporary pool.
 */
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"

#include "Runtime/Texturing/RenderBufferManager.h"

ShadowMapCache::~ShadowMapCache()
{
    Clear();
}

const CachedShadowData* ShadowMapCache::Find(int32_t lightInstanceID) const
{
    auto it = m_Entries.find(lightInstanceID);
    return it != m_Entries.end() ? &it->second : nullptr;
}

bool ShadowMapCache::Store(const CachedShadowData& data, int32_t lightInstanceID)
{
    // emplace leaves an existing entry untouched and returns false, so a texture already held is
    // never overwritten.
    return m_Entries.emplace(lightInstanceID, data).second;
}

void ShadowMapCache::Clear()
{
    // Without the pool (engine shut down) the textures went with it.
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (auto& entry : m_Entries)
        if (entry.second.shadowMap != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(entry.second.shadowMap);
    m_Entries.clear();
}
