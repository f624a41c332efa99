#pragma once

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Object;

// One halo a light asked for; also what the vertex-filling jobs copy.
struct HaloRecord
{
    Vector3f position;
    Vector3f viewPosition; // in the current camera's view space, refreshed at each render
    ColorRGBA32 color;
    float size = 1.0f;
    int32_t id = 0;
    int32_t layerMask = 1;
};

// The soft discs lights draw around themselves: every halo visible to a camera drawn in one draw
// call at render queue 3000 with the built-in "Hidden/Internal-Halo" shader, the vertices
// written by geometry jobs of up to 64 halos. Lights add, update and remove their own records.
//
// Threads: main thread; the jobs read copies of the visible records.
class HaloManager : public Renderable
{
public:
    static constexpr int kHalosPerJob = 64;
    static constexpr int kVerticesPerHalo = 21;
    static constexpr int kRenderQueue = 3000;

    // A record at the origin, colour (0, 0, 0, 1), size 1, layer mask 1; its id (last id + 1, or 1).
    int32_t AddHalo();
    // The first record with the id; nothing when there is none. The owner is not used.
    void UpdateHalo(
        int32_t id, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, Object* owner, float size);
    void RemoveHalo(int32_t id);
    const dynamic_array<HaloRecord>& GetHalos() const { return m_Halos; }

    void RenderRenderable(const CullingOutput& output, ShaderPassContext& context) override;
    // The geometry jobs the last render scheduled.
    int GetLastJobCount() const { return m_LastJobCount; }

private:
    int m_LastJobCount = 0;
    dynamic_array<HaloRecord> m_Halos {kMemRenderer};
};

// The process-wide halo manager, created and registered at queue 3000 with the render manager.
HaloManager* GetHaloManager();
void CreateHaloManager();
void DestroyHaloManager();

// The 21 strip vertices of one halo into `out` (geometry jobs; exposed for tests).
void FillHaloVertices(const HaloRecord& halo, bool linear, struct EffectVertex* out);
