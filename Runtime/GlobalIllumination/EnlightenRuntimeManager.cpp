#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"

#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"
#include "Runtime/GlobalIllumination/GITextures.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr const char* kRGBMTextureName = "Radir GI SystemTex RGBM";
constexpr const char* kDirectionalityTextureName = "Radir GI SystemTex Directionality";

AtlasTextureSet* NewAtlasTextureSet()
{
    void* memory = MallocLabeled(sizeof(AtlasTextureSet), 16, kMemGI, 0, "", __LINE__);
    return memory != nullptr ? new (memory) AtlasTextureSet() : nullptr;
}

// Makes the slot's texture when it names none; false when that fails.
bool EnsureSlotTexture(AtlasTextureSet& set, int slot, int32_t size)
{
    if (set.GetTexture(slot) != nullptr)
        return true;
    const bool directionality = slot == AtlasTextureSet::kDirectionalitySlot;
    Texture2D* texture
        = CreateGITexture2D(size, size, directionality ? kGITextureTypeDirectionality : kGITextureTypeIrradiance,
            directionality ? kDirectionalityTextureName : kRGBMTextureName);
    set.textureIds[slot] = texture != nullptr ? texture->GetInstanceID() : 0;
    set.dirty[slot].store(1);
    return texture != nullptr;
}
} // namespace

int32_t EnlightenRuntimeManager::ComputeWorkerCount(const LightmapSettings* settings, int processorCount)
{
    const float usage = float(settings != nullptr ? settings->GetRuntimeCPUUsage() : 25) / 100.0f;
    const int32_t count = int32_t(float(processorCount) * std::clamp(usage, 0.0f, 1.0f));
    return std::max(std::min(count, int32_t(processorCount)), 1);
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    ReleaseAllAtlasTextureSets();
    // Whatever is still referenced now has no system left to release it.
    for (AtlasTextureSet* set : m_RetiredAtlasTextureSets)
    {
        set->referenceCount.store(0);
        DestroySet(set);
    }
    m_RetiredAtlasTextureSets.clear();
}

void* EnlightenRuntimeManager::GetAtlasTextureMemory(
    const Hash128& systemId, AtlasTextureSet*& set, int32_t outputIndex, int32_t width, int32_t height)
{
    set = nullptr;
    const int slot = AtlasTextureSet::SlotForOutput(outputIndex);
    const EnlightenSystemInformation* system
        = m_SceneMapping != nullptr ? m_SceneMapping->GetSystemByInputHash(systemId) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = system != nullptr ? m_SceneMapping->GetSystemAtlas(system) : nullptr;
    if (atlas == nullptr)
        return nullptr;
    // The kit writes width x height texels from the returned address: the rectangle must lie in
    // the atlas, whatever the scene data says.
    const int32_t size = atlas->atlasSize;
    if (size <= 0 || system->atlasOffsetX < 0 || system->atlasOffsetY < 0 || width < 0 || height < 0
        || int64_t(system->atlasOffsetX) + std::max(width, 1) > size
        || int64_t(system->atlasOffsetY) + std::max(height, 1) > size)
        return nullptr;

    AtlasTextureSet*& entry = m_AtlasTextureSets[atlas->atlasHash];
    if (entry == nullptr)
    {
        entry = NewAtlasTextureSet();
        if (entry == nullptr)
        {
            m_AtlasTextureSets.erase(atlas->atlasHash);
            return nullptr;
        }
    }
    else
        entry->referenceCount.fetch_add(1, std::memory_order_acq_rel);
    AtlasTextureSet* found = entry;

    bool made = EnsureSlotTexture(*found, slot, size);
    if (made && slot == 1 && EnsureSlotTexture(*found, AtlasTextureSet::kDirectionalitySlot, size))
    {
        CopyDirectionality(systemId, *found->GetTexture(AtlasTextureSet::kDirectionalitySlot), system->atlasOffsetX,
            system->atlasOffsetY);
        found->dirty[AtlasTextureSet::kDirectionalitySlot].store(1);
    }
    Texture2D* texture = found->GetTexture(slot);
    if (!made || texture == nullptr)
    {
        // No memory, no output texture: the reference would never be given back.
        found->referenceCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    set = found;
    texture->MakeTextureDataUnique();
    const TextureFormat format = texture->GetTextureFormat();
    return texture->GetTextureData()->GetPixels() + ptrdiff_t(system->atlasOffsetY) * GetRowBytes(size, format)
        + ptrdiff_t(system->atlasOffsetX) * GetBytesPerPixel(format);
}

void EnlightenRuntimeManager::CopyDirectionality(
    const Hash128& systemId, Texture2D& texture, int32_t offsetX, int32_t offsetY)
{
    const EnlightenSystemInformation* system = m_SceneMapping->GetSystemByInputHash(systemId);
    RadiosityData* data = m_DataStore.FindSystemData(system->radiositySystemHash);
    if (data == nullptr || data->rgbxTexture == nullptr || data->rgbxTexture->GetTexels() == nullptr)
        return;
    texture.MakeTextureDataUnique();
    const int32_t size = texture.GetDataWidth();
    const TextureFormat format = texture.GetTextureFormat();
    const int32_t rowBytes = GetRowBytes(size, format);
    // Clipped to the atlas: the image's size comes from a file.
    const int32_t width = std::min(data->rgbxTexture->GetWidth(), size - offsetX);
    const int32_t height = std::min(data->rgbxTexture->GetHeight(), texture.GetDataHeight() - offsetY);
    uint8_t* pixels = texture.GetTextureData()->GetPixels();
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(pixels + ptrdiff_t(offsetY + y) * rowBytes + ptrdiff_t(offsetX) * 4,
            data->rgbxTexture->GetTexels() + ptrdiff_t(y) * data->rgbxTexture->GetWidth(), size_t(width) * 4);
}

int32_t EnlightenRuntimeManager::GetAtlasRowBytes(const Hash128& systemId) const
{
    const EnlightenSystemAtlasInformation* atlas
        = m_SceneMapping != nullptr ? m_SceneMapping->GetSystemAtlasByInputHash(systemId) : nullptr;
    return atlas != nullptr ? GetRowBytes(atlas->atlasSize, kTexFormatRGBA32) : 0;
}

Texture2D* EnlightenRuntimeManager::GetAtlasTexture(const Hash128& dataHash, int slot)
{
    if (slot < 0 || slot >= AtlasTextureSet::kSlotCount)
        return nullptr;
    const IdWithHashValue* loaded = m_LoadedSystems.Find(dataHash);
    if (loaded == m_LoadedSystems.end())
        return nullptr;
    const auto system = m_KitSystems.find(loaded->value);
    if (system == m_KitSystems.end() || system->second->GetAtlasTextureSet() == nullptr)
        return nullptr;
    return system->second->GetAtlasTextureSet()->GetTexture(slot);
}

void EnlightenRuntimeManager::RegisterSystem(const Hash128& dataHash, const Hash128& kitId, AtlasedSystem* system)
{
    m_LoadedSystems.Append({dataHash, kitId});
    m_KitSystems[kitId] = system;
}

void EnlightenRuntimeManager::UnregisterSystem(const Hash128& dataHash)
{
    IdWithHashValue* loaded = m_LoadedSystems.Find(dataHash);
    if (loaded == m_LoadedSystems.end())
        return;
    m_KitSystems.erase(loaded->value);
    m_LoadedSystems.Erase(dataHash);
}

void EnlightenRuntimeManager::UploadDirtyAtlasTextures()
{
    for (auto& [hash, set] : m_AtlasTextureSets)
        for (int slot = 0; slot < AtlasTextureSet::kSlotCount; ++slot)
        {
            if (set->dirty[slot].exchange(0) == 0)
                continue;
            if (Texture2D* texture = set->GetTexture(slot))
                texture->UploadTexture(false);
        }
}

bool EnlightenRuntimeManager::DestroySet(AtlasTextureSet* set)
{
    if (!set->ReleaseTextures())
        return false;
    set->~AtlasTextureSet();
    FreeLabeled(set, kMemGI);
    return true;
}

void EnlightenRuntimeManager::ReleaseUnreferencedAtlasTextureSets()
{
    for (auto it = m_AtlasTextureSets.begin(); it != m_AtlasTextureSets.end();)
    {
        if (it->second->referenceCount.load(std::memory_order_acquire) == 0 && DestroySet(it->second))
            it = m_AtlasTextureSets.erase(it);
        else
            ++it;
    }
    for (size_t i = 0; i < m_RetiredAtlasTextureSets.size();)
    {
        AtlasTextureSet* set = m_RetiredAtlasTextureSets[i];
        if (set->referenceCount.load(std::memory_order_acquire) == 0 && DestroySet(set))
            m_RetiredAtlasTextureSets.erase_swap_back(m_RetiredAtlasTextureSets.begin() + i);
        else
            ++i;
    }
}

void EnlightenRuntimeManager::ReleaseAllAtlasTextureSets()
{
    for (auto& [hash, set] : m_AtlasTextureSets)
        if (!DestroySet(set))
            m_RetiredAtlasTextureSets.push_back(set);
    m_AtlasTextureSets.clear();
}

AtlasTextureSet* EnlightenRuntimeManager::FindAtlasTextureSet(const Hash128& atlasHash) const
{
    const auto found = m_AtlasTextureSets.find(atlasHash);
    return found != m_AtlasTextureSets.end() ? found->second : nullptr;
}
