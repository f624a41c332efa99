/*
 * Computes a made-up but repeatable lighting result, so that a caller can predict each texel and
 * probe value from ids, positions and intensity. Begin sets up a phase, then threads call Step
 * until it returns false. An atomic counter shares out the items, systems first and probe sets
 * after them.
 */
#include "Platform/GIKit/ToySolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Enlighten
{
void ToySolver::Begin(
    const std::vector<CpuSystem*>& systems, const std::vector<SolvedProbeSet>& probeSets, float intensity)
{
    // Only the addresses are kept, so both vectors must stay alive and unchanged until the phase
    // is over.
    m_Systems = &systems;
    m_ProbeSets = &probeSets;
    m_Intensity = intensity;
    m_Next.store(0);
}

bool ToySolver::Step(int32_t)
{
    // Each index goes to one caller. With 2 systems and 1 probe set, 0 and 1 are systems, 2 is the
    // probe set, and 3 onwards return false.
    const size_t index = m_Next.fetch_add(1);
    const size_t systems = m_Systems->size();
    if (index < systems)
        SolveSystem(*(*m_Systems)[index]);
    else if (index < systems + m_ProbeSets->size())
        SolveProbeSet((*m_ProbeSets)[index - systems]);
    else
        return false;
    return true;
}

uint32_t ToySolver::ExpectedTexel(
    const Geo::GeoGuid& id, int32_t x, int32_t y, int32_t width, int32_t height, float intensity)
{
    const float colour[3] = {intensity * (0.25f + 0.5f * float(x) / float(std::max(width, 1))),
        intensity * (0.25f + 0.5f * float(y) / float(std::max(height, 1))), intensity * float(id.A & 0xFF) / 255.0f};
    const float largest = std::max({colour[0], colour[1], colour[2], 1e-6f});
    // Rounding up keeps the largest channel within range: 1.0 gives 31.875, so 32, a range of
    // 1.004. Values above 8 saturate.
    const float multiplier = std::clamp(std::ceil(largest / 8.0f * 255.0f), 1.0f, 255.0f);
    const float scale = 255.0f / (multiplier / 255.0f * 8.0f);
    uint32_t texel = uint32_t(multiplier) << 24;
    for (int c = 0; c < 3; ++c)
        texel |= uint32_t(std::clamp(colour[c] * scale + 0.5f, 0.0f, 255.0f)) << (8 * c);
    return texel;
}

float ToySolver::ExpectedProbeValue(uint32_t probe, int coefficient, float intensity)
{
    return intensity * float(probe + 1) * float(coefficient + 1) / float(kProbeShFloats);
}

void ToySolver::SolveSystem(CpuSystem& system) const
{
    const RadSystemCore* core = system.GetCore();
    if (core == nullptr)
        return;
    for (int slot = 0; slot < kNumOutputTextureTypes; ++slot)
    {
        IGpuTexture* texture = system.GetOutputTexture(slot);
        IGpuTextureUpdater* updater = texture != nullptr ? texture->GetUpdater() : nullptr;
        if (updater == nullptr || updater->GetPixels() == nullptr)
            continue;
        char* pixels = static_cast<char*>(updater->GetPixels());
        for (int32_t y = 0; y < core->outputHeight; ++y)
        {
            // The pitch is in bytes, so the row is found before the cast to words.
            uint32_t* row = reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * updater->GetPitch());
            for (int32_t x = 0; x < core->outputWidth; ++x)
            {
                const uint32_t texel
                    = ExpectedTexel(system.GetId(), x, y, core->outputWidth, core->outputHeight, m_Intensity);
                std::memcpy(row + x, &texel, 4);
            }
        }
        // Set after the last row, so the slot is flagged once its pixels are complete.
        system.SetUpdatePending(slot, true);
    }
}

void ToySolver::SolveProbeSet(const SolvedProbeSet& probeSet) const
{
    if (probeSet.core == nullptr || probeSet.output == nullptr)
        return;
    for (uint32_t probe = 0; probe < probeSet.core->probeCount; ++probe)
        for (int k = 0; k < kProbeShFloats; ++k)
            probeSet.output[size_t(probe) * kProbeShFloats + k] = ExpectedProbeValue(probe, k, m_Intensity);
}
} // namespace Enlighten
