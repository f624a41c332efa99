#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <type_traits>

// The project's 2D physics settings (global manager slot 16): gravity, the default material, the
// solver's iteration counts and limits, the query and callback options and the layer collision
// matrix (row i, bit j: layers i and j collide). Loading them pushes gravity into the world and
// the limits into the solver's tunables.
//
// The class initialiser creates the 2D physics context (the world) and its clean-up destroys it.
//
// Threads: main thread only.
class Physics2DSettings : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, 19)

public:
    static constexpr int kClassVersion = 2;
    static constexpr int kLayerCount = 32;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    // Writes the 13 solver tunables from the settings.
    void ApplySolverSettings() const;
    // The world takes the settings' gravity; a non-zero gravity wakes every dynamic body that
    // gravity moves.
    void SetWorldGravity() const;
    // True when the two layers do not collide; out-of-range layers log an error and answer false.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    PhysicsMaterial2D* GetDefaultMaterial() const { return m_DefaultMaterial; }

    dynamic_array<uint32_t> m_LayerCollisionMatrix = dynamic_array<uint32_t>(kMemPhysics2D);
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    Vector2f m_Gravity {0.0f, -9.81f};
    int32_t m_VelocityIterations = 8;
    int32_t m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    uint8_t m_QueriesHitTriggers = 1;
    uint8_t m_QueriesStartInColliders = 1;
    uint8_t m_ChangeStopsCallbacks = 0;
};

// Null before the settings are loaded.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();

template<class TransferFunction> void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    Vector2fTransferProxy gravity {m_Gravity};
    transfer.Transfer(gravity, "m_Gravity", 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    bool hitTriggers = m_QueriesHitTriggers != 0;
    bool startInColliders = m_QueriesStartInColliders != 0;
    bool changeStops = m_ChangeStopsCallbacks != 0;
    transfer.Transfer(hitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(startInColliders, "m_QueriesStartInColliders");
    transfer.Transfer(changeStops, "m_ChangeStopsCallbacks");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 named the query flags after ray casts.
        if (transfer.IsStoredVersionAtMost(1))
        {
            transfer.Transfer(hitTriggers, "m_RaycastsHitTriggers");
            transfer.Transfer(startInColliders, "m_RaycastsStartInColliders");
        }
    }
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    if constexpr (TransferFunction::kIsReading)
    {
        m_QueriesHitTriggers = hitTriggers ? 1 : 0;
        m_QueriesStartInColliders = startInColliders ? 1 : 0;
        m_ChangeStopsCallbacks = changeStops ? 1 : 0;
    }
}
