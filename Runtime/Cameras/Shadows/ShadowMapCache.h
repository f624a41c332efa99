#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>
#include <map>

class RenderTexture;

// A light's shadow data as the shadow renderer left it: what a later render loop of the same
// camera copies instead of drawing the map again.
struct CachedShadowData
{
    static constexpr int kMaxCascades = 4;

    // A temporary texture (the shadow map, or the screen-space shadows collected from it); the
    // cache that holds the record returns it to the pool.
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow[kMaxCascades] = {Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity,
        Matrix4x4f::identity};
    // Cascade culling spheres (centre, squared radius). No fade values: the job that fills the
    // record has none, and each camera computes its receivers' fade from its own shadow distance.
    Vector4f splitSpheres[kMaxCascades] = {};
    Vector4f splitSqRadii {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t cascadeCount = 1;
    float splitDistances[kMaxCascades + 1] = {};
};

// One camera's shadow data by light instance id, kept from the render loop that made it to the
// end of the camera's render, so the loops that follow (leftover forward objects, the second eye)
// draw with the same maps. Owned by the camera. Main thread.
class ShadowMapCache
{
public:
    ShadowMapCache() = default;
    ~ShadowMapCache();
    ShadowMapCache(const ShadowMapCache&) = delete;
    ShadowMapCache& operator=(const ShadowMapCache&) = delete;

    // The data stored for the light since the last Clear, or null.
    const CachedShadowData* Find(int32_t lightInstanceID) const;
    // Takes over the record and its texture; false, and nothing taken, when the light already
    // has data here (the first record wins, the caller keeps its texture).
    bool Store(const CachedShadowData& data, int32_t lightInstanceID);
    // Returns every texture to the temporary pool and forgets the records.
    void Clear();

    bool IsEmpty() const { return m_Entries.empty(); }
    int GetCount() const { return int(m_Entries.size()); }

private:
    using Entries = std::map<int32_t, CachedShadowData, std::less<int32_t>,
        LabelledAllocator<std::pair<const int32_t, CachedShadowData>, kMemShadow>>;
    Entries m_Entries;
};
