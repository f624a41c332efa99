/*
 * Holds the list of quality levels with an index to the current one, and hands four of that
 * level's fields to setter functions kept in one file-wide record. A read goes through Transfer,
 * which fills list and index and converts older stored layouts; OnAfterLoad then settles the index
 * and applies the level. CheckConsistency, OnAfterLoad and Reset each leave a non-empty list with
 * the index inside it, and GetCurrent and SetCurrentShadowDistance still check the index
 * themselves. Changing the index, the list or the setters has no outside effect until
 * ApplySettings runs.
 */
#include "Runtime/Player/QualitySettings.h"

#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cstdlib>

RADIR_IMPLEMENT_OBJECT_CLASS(QualitySettings)
RADIR_IMPLEMENT_RUN_TRANSFER(QualitySettings)

namespace
{
// All four pointers are null until SetQualitySettingsAppliers runs, and ApplySettings skips null
// ones.
QualitySettingsAppliers gAppliers;

// In the same order as kDefaultLevels. UpgradeStoredLayout also uses these as stored field names,
// so renaming one stops old data from being found.
constexpr const char* kLevelNames[QualitySettings::kDefaultLevelCount]
    = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
// Index into both tables: entry 3 is "Good".
constexpr int kGoodLevel = 3;

// What the default levels change from a newly constructed one.
struct DefaultLevelValues
{
    // The rows of kDefaultLevels fill these fields by position, so a field added or moved here
    // needs the same change in each row.
    int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    bool softParticles, softVegetation, realtimeReflectionProbes, billboardsFaceCameraPosition;
    float lodBias;
    int32_t particleRaycastBudget;
};

// Row 3 ("Good"), for example, reads as 2 pixel lights, shadows 2, shadow resolution 1, 2 cascades
// and a shadow distance of 40.
constexpr DefaultLevelValues kDefaultLevels[QualitySettings::kDefaultLevelCount] = {
    {0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, false, false, 0.3f, 4},
    {0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, false, false, 0.4f, 16},
    {1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, false, false, 0.7f, 64},
    {2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, true, true, 1.0f, 256},
    {3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, true, true, 1.5f, 1024},
    {4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, true, true, 2.0f, 4096},
};
} // namespace

// Replaces the whole record, so a caller that installs only some setters must start from a copy of
// GetQualitySettingsAppliers or it clears the others. The current level is not applied to the new
// setters here.
void SetQualitySettingsAppliers(const QualitySettingsAppliers& appliers)
{
    gAppliers = appliers;
}

const QualitySettingsAppliers& GetQualitySettingsAppliers()
{
    return gAppliers;
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

QualitySettings::~QualitySettings() = default;

dynamic_array<QualitySetting> QualitySettings::MakeDefaultLevels()
{
    dynamic_array<QualitySetting> levels(kMemManager);
    // The elements must be constructed, not raw: fields the table lacks, such as shadowProjection
    // and maximumLODLevel, keep their constructed values.
    levels.resize_initialized(kDefaultLevelCount);
    for (int i = 0; i < kDefaultLevelCount; ++i)
    {
        const DefaultLevelValues& values = kDefaultLevels[i];
        QualitySetting& level = levels[i];
        level.name = kLevelNames[i];
        level.pixelLightCount = values.pixelLightCount;
        level.shadows = values.shadows;
        level.shadowResolution = values.shadowResolution;
        level.shadowCascades = values.shadowCascades;
        level.shadowDistance = values.shadowDistance;
        level.blendWeights = values.blendWeights;
        level.textureQuality = values.textureQuality;
        level.anisotropicTextures = values.anisotropicTextures;
        level.antiAliasing = values.antiAliasing;
        level.vSyncCount = values.vSyncCount;
        level.softParticles = values.softParticles;
        level.softVegetation = values.softVegetation;
        level.realtimeReflectionProbes = values.realtimeReflectionProbes;
        level.billboardsFaceCameraPosition = values.billboardsFaceCameraPosition;
        level.lodBias = values.lodBias;
        level.particleRaycastBudget = values.particleRaycastBudget;
    }
    return levels;
}

void QualitySettings::EnsureLevelExists()
{
    // A list with any level in it is left alone, so calling this repeatedly adds nothing.
    if (!m_QualitySettings.empty())
        return;
    const dynamic_array<QualitySetting> defaults = MakeDefaultLevels();
    m_QualitySettings.push_back(defaults[kGoodLevel]);
}

void QualitySettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // Without this an empty stored list would make the last index -1.
    EnsureLevelExists();
    // The stored index is passed as the fallback, so it counts only when no preference was saved.
    const int preferred = PlayerPrefs::GetInt(CoreString(kPreferenceKey), m_CurrentQuality);
    // With six levels a preference of 9 gives 5 and one of -2 gives 0. The corrected index is not
    // written back to the preferences.
    m_CurrentQuality = preferred < 0 ? 0 : std::min(preferred, int(m_QualitySettings.size()) - 1);
    ApplySettings();
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    EnsureLevelExists();
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    // Has to follow EnsureLevelExists: with an empty list the upper bound would be -1, below the
    // lower one, and std::clamp is undefined for that.
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, int(m_QualitySettings.size()) - 1);
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = MakeDefaultLevels();
    // Selects the last default level, index 5 ("Fantastic"), without applying it.
    m_CurrentQuality = kDefaultLevelCount - 1;
}

// The reference points into the list, so it must not be kept across anything that replaces or
// resizes the list.
const QualitySetting& QualitySettings::GetCurrent() const
{
    // Only a read that has not been checked yet can leave the index outside the list.
    static const QualitySetting kUnchecked;
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (m_CurrentQuality < 0 || size_t(m_CurrentQuality) >= m_QualitySettings.size())
        return kUnchecked;
    return m_QualitySettings[m_CurrentQuality];
}

void QualitySettings::SetCurrentShadowDistance(float distance)
{
    if (m_CurrentQuality < 0 || size_t(m_CurrentQuality) >= m_QualitySettings.size())
        return;
    // Writes into the level itself, so the override lasts, and would be serialised with the level,
    // until the caller puts the old distance back.
    m_QualitySettings[m_CurrentQuality].shadowDistance = distance < 0.0f ? 0.0f : distance;
}

void QualitySettings::ApplySettings() const
{
    const QualitySetting& level = GetCurrent();
    if (gAppliers.setAnisotropicFilteringMode != nullptr)
        gAppliers.setAnisotropicFilteringMode(level.anisotropicTextures);
    if (gAppliers.setTextureQualityLimit != nullptr)
        gAppliers.setTextureQualityLimit(level.textureQuality);
    if (gAppliers.setLODBias != nullptr)
        gAppliers.setLODBias(level.lodBias);
    // Levels stripped from the build cannot be shown, so the floor wins while playing.
    int maximumLOD = level.maximumLODLevel;
    // With a level maximum of 0 and a stripped floor of 2, play mode passes 2 and otherwise 0 is
    // passed. The stored level is not altered.
    if (IsPlayModeActive())
        maximumLOD = std::max(maximumLOD, int(m_StrippedMaximumLODLevel));
    if (gAppliers.setMaximumLODLevel != nullptr)
        gAppliers.setMaximumLODLevel(maximumLOD);
}

template<class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    // The strings are the names in stored data; changing one cuts the field off from data already
    // written.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", QualitySetting::kMetaLevelField);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", QualitySetting::kMetaLevelField);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
    // UpgradeStoredLayout takes a TypeTreeReadTransfer, so the call is compiled only for that
    // instantiation; the other transfers discard the branch.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Runs after the transfers above because the upgrade overwrites the index they read and
        // looks at the size of the list they filled.
        if (transfer.IsStoredVersionAtMost(4))
            UpgradeStoredLayout(transfer);
    }
}

void QualitySettings::UpgradeStoredLayout(TypeTreeReadTransfer& transfer)
{
    // These values stand when the stored data lacks the field.
    int32_t standalone = 3, webPlayer = 3, mobile = 2, editor = 0;
    ReadStoredFieldIfPresent(transfer, standalone, "m_DefaultStandaloneQuality");
    ReadStoredFieldIfPresent(transfer, webPlayer, "m_DefaultWebPlayerQuality");
    ReadStoredFieldIfPresent(transfer, mobile, "m_DefaultMobileQuality");
    ReadStoredFieldIfPresent(transfer, editor, "m_EditorQuality");
    // The mobile index becomes the current one; without a stored value that is 2, "Simple". It may
    // lie outside a short list until CheckConsistency or OnAfterLoad bounds it.
    m_CurrentQuality = mobile;
    // Names go by position, which only means something when the list has exactly the six default
    // entries; a list of another size keeps the names it was read with.
    if (m_QualitySettings.size() == size_t(kDefaultLevelCount))
    {
        for (int i = 0; i < kDefaultLevelCount; ++i)
            m_QualitySettings[i].name = kLevelNames[i];
    }

    // Version 4 already stored the list, so it is finished here; version 3 and older go on to
    // build one.
    if (!transfer.IsStoredVersionAtMost(3))
        return;
    // Before the level list, each level was a field named after it.
    dynamic_array<QualitySetting> levels = MakeDefaultLevels();
    for (int i = 0; i < kDefaultLevelCount; ++i)
    {
        // Each level starts from its default values, so whatever the read does not set keeps them.
        transfer.Transfer(levels[i], kLevelNames[i]);
        // For version 2 and older the projection is forced to 0, whatever the default or the read
        // left there.
        if (transfer.IsStoredVersionAtMost(2))
            levels[i].shadowProjection = 0;
    }
    m_QualitySettings = std::move(levels);
}

QualitySettings& GetQualitySettings()
{
    // The cast is unchecked: the slot must hold a QualitySettings and nothing else.
    return *static_cast<QualitySettings*>(GetGameManager(kQualitySettingsSlot));
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetGameManagerPtr(kQualitySettingsSlot));
}
