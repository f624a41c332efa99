/*
 * Holds one process-wide table from a surface pointer to the render texture that owns it, in which
 * a null surface is ignored on writing and finds nothing on reading.
 */
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"

namespace
{
RenderSurfaceOwnerMap* s_RenderSurfaceOwners = nullptr;
}

RenderSurfaceOwnerMap::RenderSurfaceOwnerMap()
{
    // Pointer values no surface can have mark the empty and the deleted buckets.
    m_Owners.set_empty_key(reinterpret_cast<RenderSurfaceBase*>(intptr_t(-1)));
    // The table needs both marker keys in place first: the empty one before an insert, the deleted
    // one before an erase.
    m_Owners.set_deleted_key(reinterpret_cast<RenderSurfaceBase*>(intptr_t(-2)));
}

void RenderSurfaceOwnerMap::Set(RenderSurfaceBase* surface, RenderTexture* owner)
{
    if (surface != nullptr)
        m_Owners[surface] = owner;
}

void RenderSurfaceOwnerMap::Erase(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        m_Owners.erase(surface);
}

RenderTexture* RenderSurfaceOwnerMap::Find(RenderSurfaceBase* surface) const
{
    if (surface == nullptr)
        return nullptr;
    // Looked up with find because operator[] would insert a null owner.
    auto found = m_Owners.find(surface);
    return found != m_Owners.end() ? found->second : nullptr;
}

RenderSurfaceOwnerMap* GetRenderSurfaceOwnerMap()
{
    return s_RenderSurfaceOwners;
}

void CreateRenderSurfaceOwnerMap()
{
    // A repeated call keeps the existing map and its entries.
    if (s_RenderSurfaceOwners == nullptr)
        s_RenderSurfaceOwners = new RenderSurfaceOwnerMap();
}
