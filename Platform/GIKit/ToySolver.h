#pragma once

#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/ThreadGroupInterfaces.h"

#include <atomic>
#include <vector>

namespace Enlighten
{
inline constexpr int kProbeShFloats = 12;

// A probe set being solved: its core and where its 12 SH floats per probe go.
// The counter as a system's (BaseSystem): negative solves always, positive counts down, 0 idles.
struct SolvedProbeSet
{
    const RadProbeSetCore* core;
    float* output;
    int32_t updateCounter = -1;
};

// A deterministic stand-in for the kit's radiosity solve: output depends only on the system's
// id, the texel and the environment intensity. One step solves one system or probe set; steps
// are shared between threads through an atomic cursor.
//
//   system texel (x, y): linear colour intensity x (0.25 + 0.5 x/w, 0.25 + 0.5 y/h, id byte / 255),
//   written as RGBM with range 8 (rgb / (8 m), m the alpha byte / 255, rounded up);
//   probe p, float k: intensity x (p + 1) x (k + 1) / 12.
class ToySolver final : public ITaskWorker
{
public:
    void Begin(const std::vector<CpuSystem*>& systems, const std::vector<SolvedProbeSet>& probeSets, float intensity);
    bool Step(int32_t threadIndex) override;

    static uint32_t ExpectedTexel(
        const Geo::GeoGuid& id, int32_t x, int32_t y, int32_t width, int32_t height, float intensity);
    static float ExpectedProbeValue(uint32_t probe, int coefficient, float intensity);

private:
    void SolveSystem(CpuSystem& system) const;
    void SolveProbeSet(const SolvedProbeSet& probeSet) const;

    const std::vector<CpuSystem*>* m_Systems = nullptr;
    const std::vector<SolvedProbeSet>* m_ProbeSets = nullptr;
    float m_Intensity = 1.0f;
    std::atomic<size_t> m_Next {0};
};
} // namespace Enlighten
