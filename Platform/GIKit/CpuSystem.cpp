/*
 * Manages a solved system's output textures: creates them at the core's output size, passes
 * pending updates to their updaters and releases them on destruction.
 */
#include "Platform/GIKit/CpuSystem.h"

#include "Platform/GIKit/GeoAllocator.h"

namespace Enlighten
{
CpuSystem::~CpuSystem()
{
    for (int i = 0; i < kNumOutputTextureTypes; ++i)
    {
        if (m_OutputTextures[i] != nullptr)
            m_OutputTextures[i]->Release();
        m_OutputTextures[i] = nullptr;
    }
}

void CpuSystem::Release()
{
    // The destructor is virtual, so a derived system is destroyed whole before its memory goes
    // back to the allocator it must have come from.
    this->~CpuSystem();
    Geo::GeoAlignedFree(this, "CpuSystem");
}

IGpuTexture* CpuSystem::CreateOutputTexture(IGpuTextureAllocator* allocator, int32_t outputIndex, int32_t format)
{
    if (allocator == nullptr || m_Core == nullptr)
        return nullptr;
    m_OutputTextures[outputIndex] = allocator->CreateSystemTexture(m_Core->outputWidth, m_Core->outputHeight, format);
    return m_OutputTextures[outputIndex];
}

void CpuSystem::CommitOutputUpdates()
{
    for (int i = 0; i < kNumOutputTextureTypes; ++i)
    {
        if (!IsUpdatePending(i))
            continue;
        if (m_OutputTextures[i] != nullptr && m_OutputTextures[i]->GetUpdater() != nullptr)
            m_OutputTextures[i]->GetUpdater()->UpdateTexture();
        // Cleared even when the slot has no texture or updater, so such an update is dropped, not
        // retried.
        SetUpdatePending(i, false);
    }
}
} // namespace Enlighten
