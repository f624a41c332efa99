#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// The global switches a quality level drives belong to the texture and level-of-detail code,
// which install their setters here once they exist; a missing setter is skipped (for the
// level-of-detail ones, as when no level-of-detail selection record exists).
struct QualitySettingsAppliers
{
    void (*setAnisotropicFilteringMode)(int mode) = nullptr; // acts only on a change
    void (*setTextureQualityLimit)(int limit) = nullptr; // re-uploads textures on a change
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int level) = nullptr;
};
void SetQualitySettingsAppliers(const QualitySettingsAppliers& appliers);
const QualitySettingsAppliers& GetQualitySettingsAppliers();

// The project's quality levels and the current one (manager table slot 11). Other subsystems
// read the current level's fields through GetCurrent. Main thread only.
class QualitySettings : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(QualitySettings, GlobalGameManager, 47)

public:
    static constexpr int kClassVersion = 5;
    static constexpr int kDefaultLevelCount = 6;
    static constexpr const char* kPreferenceKey = "RadirGraphicsQuality";

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic".
    static dynamic_array<QualitySetting> MakeDefaultLevels();

    // Picks the level (the saved preference wins over the stored index) and applies it.
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void ApplySettings() const;
    const QualitySetting& GetCurrent() const;
    int GetCurrentIndex() const { return m_CurrentQuality; }
    const dynamic_array<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    // Lets one render override the shadow distance and restore it afterwards; negative gives 0.
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }
    void SetCurrentShadowDistance(float distance);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    // An empty list becomes the single "Good" level, so that an index into it always exists.
    void EnsureLevelExists();
    // Stored versions 4 and older chose the level per platform and named levels by position.
    void UpgradeStoredLayout(TypeTreeReadTransfer& transfer);

    dynamic_array<QualitySetting> m_QualitySettings = dynamic_array<QualitySetting>(kMemManager);
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
