#pragma once

#include <sparsehash/dense_hash_map>

#include <cstdint>

struct RenderSurfaceBase;
class RenderTexture;

// Which render texture owns a surface, so activation finds the texture behind a bound surface
// without walking every texture. Made at device start-up, before any render texture is created.
// Main thread; no lock.
class RenderSurfaceOwnerMap
{
public:
    RenderSurfaceOwnerMap();

    void Set(RenderSurfaceBase* surface, RenderTexture* owner);
    void Erase(RenderSurfaceBase* surface);
    RenderTexture* Find(RenderSurfaceBase* surface) const;
    size_t GetCount() const { return m_Owners.size(); }

private:
    struct PointerHash
    {
        size_t operator()(RenderSurfaceBase* surface) const
        {
            return size_t(uint64_t(reinterpret_cast<uintptr_t>(surface)) * 0x106689D45497FDB5ull);
        }
    };
    google::dense_hash_map<RenderSurfaceBase*, RenderTexture*, PointerHash> m_Owners;
};

// Null before CreateRenderSurfaceOwnerMap; the map lives until the process ends.
RenderSurfaceOwnerMap* GetRenderSurfaceOwnerMap();
void CreateRenderSurfaceOwnerMap();
