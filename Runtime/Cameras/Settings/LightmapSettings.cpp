/*
 * Keeps the active scene's lightmap and probe data and the texture-id tables derived from it.
 * Scene callbacks drive the changes: an additive load shifts the loaded renderers' indices past
 * the current tables and then appends the scene's entries, any other load assigns the whole table
 * to the loaded scene, and an unload cuts the scene's entries out and renumbers the renderers that
 * pointed behind them. The scene ranges record which run of the table belongs to which scene, so
 * they have to change together with the lightmap list. Lookups read the cached ids, which are
 * rebuilt after each change to that list.
 */
#include "Runtime/Cameras/Settings/LightmapSettings.h"

#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureDecodeValues.h"

#include <algorithm>
#include <type_traits>

RADIR_IMPLEMENT_OBJECT_CLASS(LightmapSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(LightmapSettings)

namespace
{
// Null until SetLoadedRendererLightmapShiftFunction installs a function; MergeAdditiveScene checks
// for that before calling.
LoadedRendererLightmapShiftFunction gLoadedRendererLightmapShift = nullptr;

// Scene load modes whose level managers do not replace the active ones.
bool IsAdditiveLoadMode(int loadMode)
{
    return loadMode == 1 || loadMode == 5;
}

// A reference that resolves to no texture gets the black texture's id, so a table entry with a
// missing texture differs from the 0 ids returned for an index outside the table.
int32_t GetTextureIDOrBlack(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = DereferencePPtr(reference);
    return texture != nullptr ? texture->GetTextureID() : GetBlackTextureID();
}
} // namespace

// With a shift of {5, -2}, index 7 becomes 5, index 4 stays because it lies before the first moved
// entry, and 0xFFFF stays because it is reserved. The sum is formed in 32 bits, so 65000 moved by
// 1000 is clamped to 65533 instead of wrapping to 464.
uint16_t ShiftLightmapIndex(uint16_t index, const LightmapIndexShift& shift)
{
    if (index >= 0xFFFE || int32_t(index) < shift.firstIndex)
        return index;
    // Moved past every table rather than wrapped round into one (or onto a reserved value).
    return uint16_t(std::clamp(int32_t(index) + shift.delta, 0, 0xFFFD));
}

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
{
}

LightmapSettings::~LightmapSettings() = default;

// Both callbacks are static and find the active instance when they run, so they are registered
// once for the class and not per object. CleanupClass has to remove the same two.
void LightmapSettings::InitializeClass()
{
    GetGlobalCallbacks().sceneObjectsAwakened.Register(&LightmapSettings::OnLightmapSceneLoaded);
    GetGlobalCallbacks().sceneUnloaded.Register(&LightmapSettings::OnLightmapSceneUnloaded);
}

void LightmapSettings::CleanupClass()
{
    GetGlobalCallbacks().sceneObjectsAwakened.Unregister(&LightmapSettings::OnLightmapSceneLoaded);
    GetGlobalCallbacks().sceneUnloaded.Unregister(&LightmapSettings::OnLightmapSceneUnloaded);
}

void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = 1;
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

// The id table is not part of Transfer, so it has to be built from the references once they have
// been loaded.
void LightmapSettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    RebuildLightmapTextureIDs();
}

template<class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    // Upgrades run after the fields are read, because they overwrite what was stored, and only for
    // the transfer type that can tell the stored version. Data of version 2 gets mode 1 but keeps
    // its GI flags; data of version 1 gets both changes.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3))
            m_LightmapsMode = 1;
        if (transfer.IsStoredVersionAtMost(1))
        {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
    }
}

// Keeps one id pair per lightmap at the same index. Whatever changes m_Lightmaps has to call this
// afterwards, or GetLightmapTextures answers from the old list.
void LightmapSettings::RebuildLightmapTextureIDs()
{
    m_LightmapTextures.resize_initialized(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextures[i].lightmap = GetTextureIDOrBlack(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextures[i].indirect = GetTextureIDOrBlack(m_Lightmaps[i].m_IndirectLightmap);
    }
}

// Replaces the whole table. RebuildLightmapTextureIDs does not touch these ids, so the caller has
// to supply them again when they change.
void LightmapSettings::SetRealtimeLightmapTextureIDs(const dynamic_array<TextureTriple>& triples)
{
    m_RealtimeLightmapTextures.assign(triples.begin(), triples.end());
}

LightmapSettings::TexturePair LightmapSettings::GetLightmapTextures(int index) const
{
    // The sign is tested before the cast, so a negative index takes the fallback pair.
    return index >= 0 && size_t(index) < m_LightmapTextures.size() ? m_LightmapTextures[size_t(index)] : TexturePair();
}

LightmapSettings::TextureTriple LightmapSettings::GetRealtimeLightmapTextures(int index) const
{
    return index >= 0 && size_t(index) < m_RealtimeLightmapTextures.size() ? m_RealtimeLightmapTextures[size_t(index)]
                                                                           : TextureTriple();
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return DereferencePPtr(m_LightProbes);
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = PPtr<LightProbes>(probes);
}

bool LightmapSettings::HasLightProbes() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetProbeCount() > 0;
}

// Looks at the tetrahedra and not at the probe count, so it can differ from HasLightProbes for the
// same probes.
bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
}

// The result is zeroed first, so a scene without probes yields zero coefficients and not whatever
// `out` held before. `hint` is passed through by reference; the weights and `t` are needed for the
// call only and are dropped.
void LightmapSettings::InterpolateLightProbe(const Vector3f& position, int& hint, SphericalHarmonicsL2& out) const
{
    out.SetZero();
    if (const LightProbes* probes = GetLightProbes())
    {
        float weights[4];
        float t = 0.0f;
        probes->GetInterpolatedProbe(position, hint, weights, t, out, m_GISettings.m_IndirectOutputScale);
    }
}

void LightmapSettings::GetLightProbeCoefficients(int probe, SphericalHarmonicsL2& out) const
{
    out.SetZero();
    if (const LightProbes* probes = GetLightProbes())
        probes->GetProbeCoefficients(probe, out, m_GISettings.m_IndirectOutputScale);
}

// One set of values serves the whole table: the first lightmap's usage mode and color space stand
// for all the others. The stored color space counts only when the active one is 1. Without a first
// lightmap, both inputs are 0.
Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    const Texture2D* first = m_Lightmaps.empty() ? nullptr : DereferencePPtr(m_Lightmaps[0].m_Lightmap);
    if (first == nullptr)
        return GetTextureDecodeValues(0, 0);
    const int linear = GetActiveColorSpace() == 1 ? first->GetStoredColorSpace() : 0;
    return GetTextureDecodeValues(first->GetUsageMode(), linear);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues()
{
    return Vector4f(5.0f, GetActiveColorSpace() == 0 ? 0.45454547f : 1.0f, 0.0f, 0.0f);
}

bool LightmapSettings::AppendLightmaps(int sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    const int count = int(lightmaps.size());
    // An empty list succeeds without recording a range, so RemoveLightmaps later finds nothing for
    // that scene.
    if (count <= 0)
        return true;
    // A total of exactly 65533 still fits and 65534 is refused. The test comes before any change,
    // so a refusal leaves the table and the ranges as they were. The sum is 64-bit so that it
    // can't overflow.
    if (int64_t(m_Lightmaps.size()) + count >= kMaxLightmaps + 1)
    {
        RADIR_LOG_ERROR(FormatString(
            "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", count, kMaxLightmaps)
                            .c_str());
        return false;
    }
    // Recorded before the insert, while the table's size is still the index of the first new
    // entry.
    m_LightmapSceneRanges.push_back({sceneHandle, int32_t(m_Lightmaps.size()), count});
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.end());
    RebuildLightmapTextureIDs();
    return true;
}

// Closes the gap the scene leaves. With ranges A {0, 3}, B {3, 2} and C {5, 4}, removing B moves
// C's first index to 3 and returns the shift {5, -2}, so a renderer of C with index 6 now uses 4.
std::optional<LightmapIndexShift> LightmapSettings::RemoveLightmaps(int sceneHandle)
{
    const int rangeIndex = FindSceneRangeIn(m_LightmapSceneRanges, sceneHandle);
    if (rangeIndex < 0)
        return std::nullopt;
    const LightmapSceneRange range = m_LightmapSceneRanges[size_t(rangeIndex)];
    // Has to be read before the range is erased below, since the list's size changes then.
    const bool wasLast = size_t(rangeIndex) + 1 == m_LightmapSceneRanges.size();
    // Both values are clamped to the table, so a range that doesn't match it can't make the erase
    // run past the end.
    const size_t first = std::min(size_t(std::max(range.firstIndex, 0)), m_Lightmaps.size());
    const size_t count = std::min(size_t(std::max(range.count, 0)), m_Lightmaps.size() - first);
    m_Lightmaps.erase(m_Lightmaps.begin() + first, m_Lightmaps.begin() + first + count);
    m_LightmapSceneRanges.erase(m_LightmapSceneRanges.begin() + rangeIndex);
    // Ranges are appended in table order, so just those behind the erased one start later in the
    // table and move down.
    for (size_t i = size_t(rangeIndex); i < m_LightmapSceneRanges.size(); ++i)
        m_LightmapSceneRanges[i].firstIndex -= int32_t(count);
    RebuildLightmapTextureIDs();
    if (wasLast)
        return std::nullopt;
    // The first index is in the numbering from before the removal, because that is what the
    // renderers still hold.
    return LightmapIndexShift {int32_t(first + count), -int32_t(count)};
}

// After a load that is not additive the whole table belongs to this one scene, so ranges of
// earlier scenes are dropped. An empty table gets no range, as in AppendLightmaps.
void LightmapSettings::ResetLightmapSceneRanges(int sceneHandle)
{
    m_EnlightenSceneMapping.SetSingleSceneRange(sceneHandle);
    m_LightmapSceneRanges.clear();
    if (!m_Lightmaps.empty())
        m_LightmapSceneRanges.push_back({sceneHandle, 0, int32_t(m_Lightmaps.size())});
}

LightmapSettings* LightmapSettings::FindLoadedLightmapSettings(AwakeFromLoadQueue& loaded) const
{
    for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
        for (const AwakeFromLoadQueue::Item& item : loaded.GetBucket(bucket))
            if (item.object != nullptr && item.object != this && Object::IsDerivedFromClassID(item.classID, kClassID))
                return static_cast<LightmapSettings*>(item.object);
    return nullptr;
}

void LightmapSettings::MergeAdditiveScene(int sceneHandle, AwakeFromLoadQueue& loaded)
{
    LightmapSettings* other = FindLoadedLightmapSettings(loaded);
    if (other == nullptr)
        return;
    const EnlightenSceneMapping& otherMapping = other->m_EnlightenSceneMapping;
    // A loaded scene with neither lightmaps nor GI systems adds nothing to the tables, so its mode
    // is not compared and no index moves; its light probes are still considered below.
    if (!other->m_Lightmaps.empty() || !otherMapping.GetSystems().empty())
    {
        if (other->m_LightmapsMode != m_LightmapsMode)
        {
            RADIR_LOG_WARNING(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                           "Current: %d. Loaded: %d. Will use: %d.",
                m_LightmapsMode, other->m_LightmapsMode, m_LightmapsMode)
                                  .c_str());
        }
        // Both shifts are the table sizes before the merge, so they have to be read before
        // anything is appended. With 4 lightmaps active, the loaded scene's lightmap 0 ends up at
        // 4, and its renderers' indices move by 4.
        const int lightmapShift = int(m_Lightmaps.size());
        const int atlasShift = int(m_EnlightenSceneMapping.GetSystemAtlases().size());
        if ((lightmapShift > 0 || atlasShift > 0) && gLoadedRendererLightmapShift != nullptr)
            gLoadedRendererLightmapShift(loaded, lightmapShift, atlasShift);
        AppendLightmaps(sceneHandle, other->m_Lightmaps);
        if (!otherMapping.GetSystems().empty())
            m_EnlightenSceneMapping.AppendSceneData(sceneHandle, otherMapping);
    }
    // Probes are not merged: a loaded set with at least one probe replaces the current reference,
    // and an empty or missing set leaves it alone.
    if (const LightProbes* probes = other->GetLightProbes(); probes != nullptr && probes->GetProbeCount() > 0)
        m_LightProbes = other->m_LightProbes;
}

void LightmapSettings::OnLightmapSceneLoaded(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode)
{
    if (LightmapSettings* active = GetLightmapSettingsIfPresent())
    {
        if (IsAdditiveLoadMode(loadMode))
            active->MergeAdditiveScene(sceneHandle, queue);
        else
            active->ResetLightmapSceneRanges(sceneHandle);
    }
    // Told last, once the mapping contains the scene's data, and also when there are no active
    // settings.
    if (IEnlighten* enlighten = GetIEnlighten())
        enlighten->OnSceneLoaded(sceneHandle);
}

// Baked and realtime tables are cut separately, each giving its own optional shift. Renderers are
// visited once at the end with both, after the tables have their final layout.
void LightmapSettings::OnLightmapSceneUnloaded(int sceneHandle)
{
    LightmapSettings* active = GetLightmapSettingsIfPresent();
    if (active == nullptr)
        return;
    std::optional<LightmapIndexShift> dynamicShift;
    EnlightenSceneMapping& mapping = active->m_EnlightenSceneMapping;
    const int range = mapping.FindSceneRange(sceneHandle);
    if (range >= 0)
    {
        const std::pair<int32_t, int32_t> shift = mapping.RemoveSceneData(range);
        // A negative first index means that no renderer needs renumbering for this table.
        if (shift.first >= 0)
            dynamicShift = LightmapIndexShift {shift.first, shift.second};
        // Runs after the scene's data has left the mapping, so the sync sees the reduced one.
        if (IEnlighten* enlighten = GetIEnlighten())
            enlighten->SyncGIData(CoreString());
    }
    const std::optional<LightmapIndexShift> staticShift = active->RemoveLightmaps(sceneHandle);
    if (staticShift || dynamicShift)
        RenumberSceneRendererLightmapIndices(staticShift, dynamicShift);
}

void SetLoadedRendererLightmapShiftFunction(LoadedRendererLightmapShiftFunction function)
{
    gLoadedRendererLightmapShift = function;
}

void RenumberSceneRendererLightmapIndices(
    const std::optional<LightmapIndexShift>& lightmapShift, const std::optional<LightmapIndexShift>& atlasShift)
{
    RendererScene* scene = GetRendererScenePtr();
    if (scene == nullptr)
        return;
    for (size_t i = 0; i < scene->GetNodeCount(); ++i)
    {
        BaseRenderer* renderer = scene->GetNode(SceneHandle(i)).renderer;
        // Empty slots stay in the node array with a null renderer.
        if (renderer == nullptr)
            continue;
        // The two indices point into different tables, so each follows its own shift, and a
        // missing shift leaves its index unchanged.
        if (lightmapShift)
            renderer->SetLightmapIndex(ShiftLightmapIndex(renderer->GetLightmapIndex(), *lightmapShift));
        if (atlasShift)
            renderer->SetDynamicLightmapIndex(ShiftLightmapIndex(renderer->GetDynamicLightmapIndex(), *atlasShift));
    }
}

LightmapSettings* GetLightmapSettingsIfPresent()
{
    return static_cast<LightmapSettings*>(GetGameManagerPtr(kLightmapSettingsSlot));
}

LightmapSettings& GetLightmapSettings()
{
    // Needs the manager to be in its slot, as the result is dereferenced at once; code that may
    // run without a scene's settings uses GetLightmapSettingsIfPresent.
    return *static_cast<LightmapSettings*>(GetGameManager(kLightmapSettingsSlot));
}

LightProbes* GetSceneLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
