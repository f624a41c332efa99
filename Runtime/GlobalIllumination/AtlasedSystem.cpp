/*
 * Gives the kit output textures whose memory is a window into a shared atlas, and keeps the
 * atlas's reference count in step with them. CreateOutputTexture receives one reference with the
 * memory and the destructor gives one back for each stored texture. After a solve,
 * CommitOutputUpdates raises the dirty flags that the manager's UploadDirtyAtlasTextures later
 * clears.
 */
#include "Runtime/GlobalIllumination/AtlasedSystem.h"

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/RadirGPUTexture.h"
#include "Runtime/GlobalIllumination/RadirGPUTextureUpdater.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstring>

AtlasedSystem::AtlasedSystem(EnlightenRuntimeManager* manager)
    : m_Manager(manager)
{
    // No output starts out pending, so a commit before the first solve marks no slot dirty.
    for (int i = 0; i < Enlighten::kNumOutputTextureTypes; ++i)
        SetUpdatePending(i, false);
}

AtlasedSystem::~AtlasedSystem()
{
    for (int i = 0; i < Enlighten::kNumOutputTextureTypes; ++i)
    {
        Enlighten::IGpuTexture* texture = GetOutputTexture(i);
        if (m_AtlasTextureSet != nullptr && texture != nullptr)
            m_AtlasTextureSet->referenceCount.fetch_sub(1, std::memory_order_acq_rel);
        SetUpdatePending(i, false);
        if (texture != nullptr)
        {
            texture->Release();
            SetOutputTexture(i, nullptr);
        }
    }
}

void AtlasedSystem::Release()
{
    this->~AtlasedSystem();
    // The object must have come from the matching Geo allocator, and nothing may touch it after
    // this call.
    Geo::GeoAlignedFree(this, "AtlasedSystem");
}

Enlighten::IGpuTexture* AtlasedSystem::CreateOutputTexture(
    Enlighten::IGpuTextureAllocator*, int32_t outputIndex, int32_t format)
{
    const Enlighten::RadSystemCore* core = GetCore();
    if (m_Manager == nullptr || core == nullptr || outputIndex < 0 || outputIndex >= Enlighten::kNumOutputTextureTypes)
        return nullptr;
    Hash128 id;
    const Geo::GeoGuid guid = GetId();
    // The kit's GUID and the engine's hash are the same 16 bytes, so the id can be looked up in
    // the scene mapping.
    std::memcpy(id.u64, &guid, sizeof(id.u64));
    const int32_t rowBytes = m_Manager->GetAtlasRowBytes(id);
    AtlasTextureSet* set = nullptr;
    // Success brings one reference for this output; null brings none, so the early return has
    // nothing to undo.
    void* pixels = m_Manager->GetAtlasTextureMemory(id, set, outputIndex, core->outputWidth, core->outputHeight);
    if (pixels == nullptr)
        return nullptr;
    m_AtlasTextureSet = set;
    RadirGPUTexture* texture = CreateRadirGPUTexture(RadirGPUTextureUpdater::Create(
        format, rowBytes, pixels, core->outputWidth, core->outputHeight, GetActiveColorSpace(), outputIndex));
    if (texture == nullptr)
    {
        // The slot stays empty, so the destructor would not give this reference back.
        set->referenceCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    if (Enlighten::IGpuTexture* old = GetOutputTexture(outputIndex))
    {
        // The new window already took its own reference: replacing an output on the same atlas
        // moves its share from 1 to 2 and back to 1.
        set->referenceCount.fetch_sub(1, std::memory_order_acq_rel);
        old->Release();
    }
    SetOutputTexture(outputIndex, texture);
    return texture;
}

void AtlasedSystem::CommitOutputUpdates()
{
    for (int i = 0; i < Enlighten::kNumOutputTextureTypes; ++i)
    {
        if (!IsUpdatePending(i))
            continue;
        Enlighten::IGpuTexture* texture = GetOutputTexture(i);
        if (texture != nullptr && texture->GetUpdater() != nullptr)
            texture->GetUpdater()->UpdateTexture();
        SetUpdatePending(i, false);
        // Stored after the texture update and with release order, so a thread that sees the flag
        // also sees the texels.
        if (m_AtlasTextureSet != nullptr)
            m_AtlasTextureSet->dirty[AtlasTextureSet::SlotForOutput(i)].store(1, std::memory_order_release);
    }
}
