/*
 * Runs real-time global illumination for the engine: it feeds lights, environment, albedo and
 * settings to the kit's update manager and uploads the atlas pixels the kit wrote. Update drives
 * this once per call and backs off while the kit is busy, because buffers and atlas sets are
 * shared with the kit's threads. Material work passes through two queues, first rendered, then
 * issued to the kit. Atlas sets are counted per bound output, and one that is still bound when the
 * atlases are cleared waits in a retired list until its count reaches zero.
 */
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"

#include "Platform/GIKit/GIKitMaterials.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"
#include "Runtime/GlobalIllumination/GIAlbedoRendering.h"
#include "Runtime/GlobalIllumination/GIChangeHashes.h"
#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"
#include "Runtime/GlobalIllumination/GILightCommands.h"
#include "Runtime/GlobalIllumination/GITextures.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/GlobalIllumination/HLRTThreadGroup.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Texturing/BuiltinTextures.h"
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

// The new set starts with a count of 1, which belongs to the output that asked for it;
// GetAtlasTextureMemory therefore adds a reference only for a set that already existed.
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
    // A failed creation leaves 0 in the slot, so the next request tries again.
    set.textureIds[slot] = texture != nullptr ? texture->GetInstanceID() : 0;
    // Raised at once so a fresh texture is uploaded even before the kit writes to it. If creation
    // failed, the upload finds no texture and skips the slot.
    set.dirty[slot].store(1);
    return texture != nullptr;
}
} // namespace

// Takes a percentage of the processors, rounded down, but at least one worker. At 25 percent, 8
// processors give 2 workers, while 2 give 0.5, which truncates to 0 and is raised to 1. Without
// settings 25 percent is used.
int32_t EnlightenRuntimeManager::ComputeWorkerCount(const LightmapSettings* settings, int processorCount)
{
    const float usage = float(settings != nullptr ? settings->GetRuntimeCPUUsage() : 25) / 100.0f;
    const int32_t count = int32_t(float(processorCount) * std::clamp(usage, 0.0f, 1.0f));
    return std::max(std::min(count, int32_t(processorCount)), 1);
}

EnlightenRuntimeManager::EnlightenRuntimeManager()
    : m_ProcessorCount(GetProcessorCount())
{
}

// The order matters: Clear and ReleaseUpdateManager let the kit finish and go first, since it was
// handed the environment buffer and the falloff table that are freed after it.
EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    DetachProbeOutput();
    Clear();
    ReleaseUpdateManager();
    FreeLabeled(m_EnvironmentBuffer, kMemGI);
    if (m_LightFalloffTable != nullptr)
    {
        m_LightFalloffTable->~LightFalloffTable();
        FreeLabeled(m_LightFalloffTable, kMemGI);
    }
    // Whatever is still referenced now has no system left to release it.
    for (AtlasTextureSet* set : m_RetiredAtlasTextureSets)
    {
        // ReleaseTextures refuses a set with a positive count, so the count is forced to zero to
        // let DestroySet succeed.
        set->referenceCount.store(0);
        DestroySet(set);
    }
    m_RetiredAtlasTextureSets.clear();
}

// Finds the system's rectangle in its atlas and returns the address of its first texel, making the
// set and its textures on first use. On success the caller owns one reference on the set; on
// failure the result and the set are null and no reference remains.
void* EnlightenRuntimeManager::GetAtlasTextureMemory(
    const Hash128& systemId, AtlasTextureSet*& set, int32_t outputIndex, int32_t width, int32_t height)
{
    set = nullptr;
    const int slot = AtlasTextureSet::SlotForOutput(outputIndex);
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->GetSystemByInputHash(systemId) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = system != nullptr ? mapping->GetSystemAtlas(system) : nullptr;
    if (atlas == nullptr)
        return nullptr;
    // The kit writes width x height texels from the returned address: the rectangle must lie in
    // the atlas, whatever the scene data says.
    const int32_t size = atlas->atlasSize;
    // The sums are made in 64 bits so that large offsets cannot wrap. In a 512 atlas, offset 500
    // with width 16 ends at 516 and is refused. A zero width counts as 1, so offset 512 is refused
    // too.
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
            // The lookup above inserted a null entry. It has to go, because the upload and release
            // loops dereference every set in the map.
            m_AtlasTextureSets.erase(atlas->atlasHash);
            return nullptr;
        }
    }
    else
        entry->referenceCount.fetch_add(1, std::memory_order_acq_rel);
    AtlasTextureSet* found = entry;

    bool made = EnsureSlotTexture(*found, slot, size);
    // The directionality image is wanted beside output 1 only. If its texture cannot be made, the
    // output still succeeds, as the result of this second call is not kept in the flag.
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
    // The kit keeps writing to the address returned below, so the pixels must be unshared before
    // it is taken; unsharing afterwards could move them.
    texture->MakeTextureDataUnique();
    const TextureFormat format = texture->GetTextureFormat();
    // With 4-byte texels in a 512 atlas, offset (8, 4) lies 4 x 2048 + 8 x 4 = 8224 bytes in.
    return texture->GetTextureData()->GetPixels() + ptrdiff_t(system->atlasOffsetY) * GetRowBytes(size, format)
        + ptrdiff_t(system->atlasOffsetX) * GetBytesPerPixel(format);
}

// Expects a system id that the mapping knows, which GetAtlasTextureMemory has checked. When the
// system has no image loaded, the atlas texels stay as they are.
void EnlightenRuntimeManager::CopyDirectionality(
    const Hash128& systemId, Texture2D& texture, int32_t offsetX, int32_t offsetY)
{
    const EnlightenSystemInformation* system = GetSceneMapping()->GetSystemByInputHash(systemId);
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
    // Copied row by row because the strides differ: atlas rows are rowBytes apart, image rows are
    // packed at the image's full width even when the copy is clipped. A height of zero or less
    // copies nothing.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(pixels + ptrdiff_t(offsetY + y) * rowBytes + ptrdiff_t(offsetX) * 4,
            data->rgbxTexture->GetTexels() + ptrdiff_t(y) * data->rgbxTexture->GetWidth(), size_t(width) * 4);
}

// The distance in bytes between two rows of a system's window, which is the atlas's row and not
// the window's: 2048 for a 512 atlas. Zero means the system has no atlas.
int32_t EnlightenRuntimeManager::GetAtlasRowBytes(const Hash128& systemId) const
{
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    const EnlightenSystemAtlasInformation* atlas
        = mapping != nullptr ? mapping->GetSystemAtlasByInputHash(systemId) : nullptr;
    return atlas != nullptr ? GetRowBytes(atlas->atlasSize, kTexFormatRGBA32) : 0;
}

// Follows the data hash to the kit id, then to the system and its set. A miss at any step gives
// null, as for a system that is loaded but has no output texture yet.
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

// These three tables describe one system and have to change together: data hash to kit id, kit id
// to system, and kit id back to data hash.
void EnlightenRuntimeManager::RegisterSystem(const Hash128& dataHash, const Hash128& kitId, AtlasedSystem* system)
{
    m_LoadedSystems.Append({dataHash, kitId});
    m_KitSystems[kitId] = system;
    m_IdToDataHash[kitId] = dataHash;
}

void EnlightenRuntimeManager::UnregisterSystem(const Hash128& dataHash)
{
    IdWithHashValue* loaded = m_LoadedSystems.Find(dataHash);
    if (loaded == m_LoadedSystems.end())
        return;
    // The set entry goes last: the kit id used by both erasures is read from inside it.
    m_KitSystems.erase(loaded->value);
    m_IdToDataHash.erase(loaded->value);
    m_LoadedSystems.Erase(dataHash);
}

bool EnlightenRuntimeManager::UploadDirtyAtlasTextures()
{
    bool any = false;
    for (auto& [hash, set] : m_AtlasTextureSets)
        for (int slot = 0; slot < AtlasTextureSet::kSlotCount; ++slot)
        {
            // Reading and clearing in one atomic step means a flag raised at the same moment is
            // either seen now or left for the next call.
            if (set->dirty[slot].exchange(0) == 0)
                continue;
            any = true;
            if (Texture2D* texture = set->GetTexture(slot))
                texture->UploadTexture(false);
        }
    return any;
}

// After true the pointer is dead and the caller must drop it; after false the set is untouched and
// has to stay in a list.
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
        // The count is tested first because DestroySet logs an error for a set in use, and here a
        // bound set is the normal case.
        if (it->second->referenceCount.load(std::memory_order_acquire) == 0 && DestroySet(it->second))
            it = m_AtlasTextureSets.erase(it);
        else
            ++it;
    }
    for (size_t i = 0; i < m_RetiredAtlasTextureSets.size();)
    {
        AtlasTextureSet* set = m_RetiredAtlasTextureSets[i];
        // The last element takes the freed place, so the index stays put to examine it next.
        if (set->referenceCount.load(std::memory_order_acquire) == 0 && DestroySet(set))
            m_RetiredAtlasTextureSets.erase_swap_back(m_RetiredAtlasTextureSets.begin() + i);
        else
            ++i;
    }
}

void EnlightenRuntimeManager::ReleaseAllAtlasTextureSets()
{
    // A set that outputs still use leaves the map but is kept in the retired list, where
    // ReleaseUnreferencedAtlasTextureSets collects it later. A new request for the same atlas hash
    // then gets a fresh set.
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

// A mapping set by hand wins over the one in the lightmap settings; null when neither exists,
// which the callers have to handle.
const EnlightenSceneMapping* EnlightenRuntimeManager::GetSceneMapping() const
{
    if (m_SceneMapping != nullptr)
        return m_SceneMapping;
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    return settings != nullptr ? &settings->GetEnlightenSceneMapping() : nullptr;
}

bool EnlightenRuntimeManager::SetRendererEmission(Renderer* renderer, const ColorRGBAf& emission)
{
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    const InstanceID id = renderer != nullptr ? renderer->GetInstanceID() : 0;
    const EnlightenRendererInformation* info = mapping != nullptr ? mapping->FindRenderer(id) : nullptr;
    // The system index comes from scene data, so both ends are checked before it is used to index
    // the array.
    if (info == nullptr || info->systemId < 0 || size_t(info->systemId) >= mapping->GetSystems().size())
        return false;
    const EnlightenSystemInformation& system = mapping->GetSystems()[size_t(info->systemId)];
    const float colour[4] = {emission.r, emission.g, emission.b, emission.a};
    if (!SetSystemEmissiveColour(info->instanceHash, m_DataStore.FindSystemData(system.radiositySystemHash), colour))
        return false;
    // The colour went straight into the system's data, so nothing has to be rendered and the
    // system skips the material render queue.
    m_AlbedoIssueQueue.Append(system.inputSystemHash);
    return true;
}

bool EnlightenRuntimeManager::QueueRendererMaterialUpdate(int32_t rendererInstanceID)
{
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    const Hash128 system = mapping != nullptr ? mapping->GetInputSystemHashOfRenderer(rendererInstanceID) : Hash128();
    // An empty hash means the renderer belongs to no system; queuing it would only end in a failed
    // albedo update.
    if (system == Hash128())
        return false;
    m_MaterialRenderQueue.Append(system);
    return true;
}

void EnlightenRuntimeManager::QueueAllMaterialUpdates()
{
    // Kit ids double as input system hashes, the key that QueueRendererMaterialUpdate also puts in
    // this queue.
    for (const auto& [kitId, system] : m_KitSystems)
        m_MaterialRenderQueue.Append(kitId);
}

CoreString EnlightenRuntimeManager::GetSceneGIFolder(const RuntimeScene& scene)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    // A scene outside the build list has index -1 and uses its own path; otherwise the build
    // settings supply it. "Levels/Cave.scene" gives the folder "Levels/GI/Cave".
    const CoreString path = scene.GetBuildIndex() == -1 || build == nullptr
        ? scene.GetScenePath()
        : build->GetScenePathAt(scene.GetBuildIndex());
    return AppendPathComponent(
        AppendPathComponent(RemoveLastPathComponent(path), "GI"), RemovePathExtension(GetLastPathComponent(path)));
}

void EnlightenRuntimeManager::OnSceneLoaded(int sceneHandle)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (const RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr)
        SyncGIData(GetSceneGIFolder(*scene));
}

// Kit objects are removed first and the kit is given time to carry that out, because its systems
// hold references on the atlas sets. Only then are the sets released; the other way round, they
// would be retired as still in use.
void EnlightenRuntimeManager::Clear()
{
    RemoveAllKitObjects(true);
    // Before the kit's thread runs, its commands run at once: no step to start it for.
    if (m_UpdateManager != nullptr && m_UpdateManager->HasStarted())
    {
        m_UpdateManager->Update();
        m_UpdateManager->FlushAndWait();
    }
    m_MaterialRenderQueue.Clear();
    m_AlbedoIssueQueue.Clear();
    ReleaseAllAtlasTextureSets();
    m_LightSet.Clear();
    m_EnvironmentSignature = Hash128();
}

// Waits for running work before stopping the kit. The pointer is cleared, so a second call does
// nothing and Update returns early.
void EnlightenRuntimeManager::ReleaseUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->FlushAndWait();
    m_UpdateManager->Stop();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

void EnlightenRuntimeManager::RecreateUpdateManager()
{
    RemoveAllKitObjects(false);
    ReleaseUpdateManager();
    // The new manager knows no lights and no environment. With the old records kept, the next
    // comparison would find no change and never send them.
    m_LightSet.Clear();
    m_EnvironmentSignature = Hash128();
    m_WorkerCount = ComputeWorkerCount(GetLightmapSettingsIfPresent(), m_ProcessorCount);

    Enlighten::UpdateManagerProperties properties;
    properties.m_GpuTextureAllocator = &m_GPUTextureAllocator;
    properties.m_IrradianceOutputFormat = 6;
    properties.m_CubemapOutputFormat = 6;
    properties.m_OutputFormatByteOrder = 1;
    properties.m_SolveType = 1;
    properties.m_ProbeSolveMode = 4;
    properties.m_ThreadGroup = HLRTThreadGroup::Create(m_WorkerCount);
    properties.m_WorkerThreadAffinity = -1;
    m_UpdateManager = CreateHLRTManager(properties, this);
    if (m_UpdateManager == nullptr)
    {
        // With no manager to take it over, the thread group has to be released here.
        if (properties.m_ThreadGroup != nullptr)
            properties.m_ThreadGroup->Release();
        return;
    }
    // Forced, because the stored record may already match the settings although this new manager
    // has never received them.
    PushGISettings(true);
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    SyncWithLoadedData(MakeProbeSetIndex(settings != nullptr ? settings->GetLightProbes() : nullptr));
}

// Sends the settings only when one of them differs from the last record, unless forced. A record
// whose revision is not 2 counts as never filled. Without lightmap settings each of the three
// scales and thresholds is 1.
void EnlightenRuntimeManager::PushGISettings(bool force)
{
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    const float bounce = settings != nullptr ? settings->GetGISettings().m_BounceScale : 1.0f;
    const float indirect = settings != nullptr ? settings->GetGISettings().m_IndirectOutputScale : 1.0f;
    const float coherence = settings != nullptr ? settings->GetGISettings().m_TemporalCoherenceThreshold : 1.0f;
    Enlighten::UpdateManagerWorkerProperties& record = m_WorkerProperties;
    if (!force && record.m_Revision == 2 && record.m_BounceScale == bounce && record.m_IndirectOutputScale == indirect
        && record.m_TemporalCoherenceThreshold == coherence)
        return;
    record.m_ConvergenceRate = 0.2f;
    record.m_BounceScale = bounce;
    record.m_IndirectOutputScale = indirect;
    record.m_TemporalCoherenceThreshold = coherence;
    record.m_Revision = 2;
    // The record is kept even with no manager; RecreateUpdateManager pushes it when there is one.
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->SetWorkerProperties(record);
    // New settings change every object's output: all of them update continuously again.
    m_UpdateManager->SetAllUpdateCounters(-1);
}

// Rebuilds the system's albedo and emissive buffers from its material workspace, then tells the
// kit they changed. False means a needed buffer or the system's data is absent. Without a manager
// the buffers are still rebuilt and the answer is true.
bool EnlightenRuntimeManager::IssueAlbedoUpdate(const Hash128& systemId)
{
    RadiosityData* data = m_DataStore.FindSystemData(FindDataHash(systemId));
    if (data == nullptr || data->GetAlbedoBuffer() == nullptr || data->GetEmissiveBuffer() == nullptr
        || data->GetDynamicMaterialWorkspace() == nullptr || data->materialData == nullptr)
        return false;
    Enlighten::UpdateAlbedoBuffer(data->GetDynamicMaterialWorkspace(), data->materialData, data->GetAlbedoBuffer());
    Enlighten::UpdateEmissiveBuffer(data->GetDynamicMaterialWorkspace(), data->materialData, data->GetEmissiveBuffer());
    if (m_UpdateManager != nullptr)
    {
        Enlighten::SystemAlbedoData albedo;
        // The command carries pointers and not the texels, so the system's data has to stay loaded
        // until the kit has dealt with it.
        albedo.albedoBuffer = data->GetAlbedoBuffer();
        albedo.emissiveBuffer = data->GetEmissiveBuffer();
        albedo.changed = 1;
        m_UpdateManager->Enqueue(Enlighten::SetParameterCommand<Enlighten::BaseSystem, Enlighten::SystemAlbedoData> {
            Geo::GeoGuid {systemId.u64[0], systemId.u64[1]}, albedo});
    }
    return true;
}

// An empty signature stands for no real-time environment, and UpdateEnvironment answers it by
// removing the one the kit has.
Hash128 EnlightenRuntimeManager::ComputeEnvironmentSignature()
{
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    const bool realtime = settings != nullptr && settings->GetGISettings().UsesRealtimeEnvironment();
    return realtime ? ComputeEnvironmentHash() : Hash128();
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    const Hash128 signature = ComputeEnvironmentSignature();
    if (signature == m_EnvironmentSignature)
        return;
    bool sent = true;
    if (signature.IsValid())
    {
        // The buffer is reused while the resolution stays the same; a resolution of 16 needs 16 x
        // 16 x 96 = 24,576 bytes.
        const size_t bytes = size_t(m_EnvironmentResolution) * size_t(m_EnvironmentResolution) * 96;
        if (m_EnvironmentBufferSize != bytes)
        {
            FreeLabeled(m_EnvironmentBuffer, kMemGI);
            m_EnvironmentBuffer = static_cast<float*>(MallocLabeled(bytes, 16, kMemGI, 0, "", __LINE__));
            // A size of 0 after a failed allocation makes the next attempt allocate again.
            m_EnvironmentBufferSize = m_EnvironmentBuffer != nullptr ? bytes : 0;
        }
        sent = CaptureEnvironmentLighting(m_EnvironmentResolution, m_EnvironmentBuffer);
        if (sent)
            m_UpdateManager->SetEnvironment(kEnvironmentId, m_EnvironmentResolution, m_EnvironmentBuffer);
        else
            m_UpdateManager->RemoveEnvironment(kEnvironmentId);
    }
    else
        m_UpdateManager->RemoveEnvironment(kEnvironmentId);
    m_UpdateManager->MarkAllForUpdate();
    // A failed capture keeps the old signature: storing the new one would lose the environment
    // until the scene's ambient changes again.
    if (sent)
        m_EnvironmentSignature = signature;
}

// Built on first use and kept until the manager is destroyed, since each light update passes it
// on. A failed allocation gives null and is tried again at the next call.
const Enlighten::LightFalloffTable* EnlightenRuntimeManager::GetLightFalloffTable()
{
    if (m_LightFalloffTable != nullptr)
        return m_LightFalloffTable;
    void* memory = MallocLabeled(sizeof(Enlighten::LightFalloffTable), 16, kMemGI, 0, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    m_LightFalloffTable = new (memory) Enlighten::LightFalloffTable();
    static constexpr float kDistances[13] = {0.68138516f, 0.5345225f, 0.44320264f, 0.37796447f, 0.32732683f, 0.2857143f,
        0.25f, 0.2182179f, 0.18898223f, 0.1611646f, 0.13363062f, 0.104828484f, 0.071428575f};
    m_LightFalloffTable->words[0] = m_LightFalloffTable->words[1] = 0.0f;
    // Attenuation takes a squared distance: entry 6 is 0.25, so word 8 holds the value for 0.0625.
    // Words 0 and 1 stay zero.
    for (int i = 0; i < 13; ++i)
        m_LightFalloffTable->words[2 + i] = LightAttenuation(kDistances[i] * kDistances[i]);
    return m_LightFalloffTable;
}

void EnlightenRuntimeManager::UpdateLights()
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    CollectGILights(lights, 4, false);
    SortedIdSet<IdWithInstanceValue> wanted {kMemTempAlloc};
    // Lights are keyed by a hash of their state, so one whose hash changes shows up as an old id
    // removed and a new id added.
    for (Light* light : lights)
        wanted.Append({ComputeLightHash(*light), light->GetInstanceID()});
    ApplyLightChanges(wanted);
}

void EnlightenRuntimeManager::ApplyLightChanges(SortedIdSet<IdWithInstanceValue>& wanted)
{
    SortedIdSetDiff<IdWithInstanceValue> diff;
    if (SortedIdSet<IdWithInstanceValue>::Diff(m_LightSet, wanted, diff) == 0)
        return;
    // Removals come before additions, so the old form of a changed light is gone before its new
    // one is sent.
    for (const IdWithInstanceValue& gone : diff.removed)
    {
        m_UpdateManager->RemoveLight(Geo::GeoGuid {gone.id.u64[0], gone.id.u64[1]});
        m_LightSet.Erase(gone.id);
    }
    for (const IdWithInstanceValue& added : diff.added)
    {
        m_LightSet.Append(added);
        if (const Light* light = FindLightByInstanceID(added.value))
            IssueLightUpdate(added.id, *light, m_UpdateManager, GetLightFalloffTable());
    }
}

void EnlightenRuntimeManager::ProcessMaterialRenderQueue()
{
    // Sorting also drops duplicates, so a system queued by several renderers is rendered once.
    m_MaterialRenderQueue.EnsureSorted();
    // Only a system that rendered moves on to be issued; one that failed leaves the queue as well
    // and has to be queued again.
    for (const Hash128& system : m_MaterialRenderQueue.GetElements())
        if (RenderSystemMaterials(system))
            m_AlbedoIssueQueue.Append(system);
    m_MaterialRenderQueue.Clear();
}

bool EnlightenRuntimeManager::RenderSystemMaterials(const Hash128& systemId)
{
    // Served only while real-time lightmaps are on, so emission is always rendered.
    return RenderSystemAlbedoAndEmission(systemId, true, false);
}

// Dereferences the update manager, so callers check for null first, as Update does.
bool EnlightenRuntimeManager::IsUpdateManagerBusy() const
{
    return !m_UpdateManager->IsIdle();
}

void EnlightenRuntimeManager::Update()
{
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    if (settings == nullptr || !settings->GetGISettings().m_EnableRealtimeLightmaps || m_UpdateManager == nullptr)
        return;
    // Comes before the busy check because recreating waits for the kit by itself. It can leave no
    // manager behind, hence the second null test below.
    if (ComputeWorkerCount(settings, m_ProcessorCount) != m_WorkerCount)
        RecreateUpdateManager();
    if (m_UpdateManager == nullptr || IsUpdateManagerBusy())
        return;

    // Runs before the albedo queue is drained below, so systems rendered now are issued in the
    // same frame.
    ProcessMaterialRenderQueue();
    UpdateEnvironment();
    UpdateLights();
    PushGISettings(false);
    m_AlbedoIssueQueue.EnsureSorted();
    for (const Hash128& system : m_AlbedoIssueQueue.GetElements())
        if (!IssueAlbedoUpdate(system))
            RADIR_LOG_ERROR("Failed to issue albedo update.");
    // Rises once per frame with work, however many systems were in the queue.
    if (!m_AlbedoIssueQueue.empty())
        ++m_AlbedoVersion;
    m_AlbedoIssueQueue.Clear();

    // Everything queued above reaches the kit in this step, so work added after it would wait for
    // the next idle frame.
    m_UpdateManager->Update();
    if (UploadDirtyAtlasTextures())
        ++m_OutputVersion;
    // Last in the frame, after the upload loop has finished with the sets; those whose final
    // output has gone are destroyed here.
    ReleaseUnreferencedAtlasTextureSets();
}
