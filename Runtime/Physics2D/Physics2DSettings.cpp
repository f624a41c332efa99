/*
 * Keeps the 2D physics settings within usable ranges and pushes them to the solver. Values flow
 * one way, from the fields into the global tunables table and, for gravity, into the world.
 * Changing a field alone does not alter the table until ApplySolverSettings runs, and gravity
 * likewise needs SetWorldGravity. Angles stay in degrees in the fields and become radians on the
 * way out.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DWake.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(Physics2DSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(Physics2DSettings)

namespace
{
// The lower limit is above zero, so a clamped setting cannot be zero or negative: a stored 0
// becomes 0.0001.
constexpr float kSettingsLimitLow = 0.0001f;
constexpr float kSettingsLimitHigh = 1000000.0f;

void ClampSetting(float& value, float upper = kSettingsLimitHigh)
{
    value = ClampPhysics2D(value, kSettingsLimitLow, upper);
}
} // namespace

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

Physics2DSettings::~Physics2DSettings() = default;

void Physics2DSettings::InitializeClass()
{
    CreatePhysics2DContext();
}

void Physics2DSettings::CleanupClass()
{
    DestroyPhysics2DContext();
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_QueriesHitTriggers = 1;
    m_QueriesStartInColliders = 1;
    m_ChangeStopsCallbacks = 0;
    m_LayerCollisionMatrix.clear();
    // All bits set means that every layer collides with every other and with itself.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    // The defaults reach the tunables at once; gravity is not pushed to the world here.
    ApplySolverSettings();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Zero and negative counts become 1, so the solver is given at least one iteration.
    if (m_VelocityIterations <= 1)
        m_VelocityIterations = 1;
    if (m_PositionIterations <= 1)
        m_PositionIterations = 1;
    ClampSetting(m_VelocityThreshold);
    ClampSetting(m_MaxLinearCorrection);
    ClampSetting(m_MaxAngularCorrection);
    ClampSetting(m_MaxTranslationSpeed);
    ClampSetting(m_MaxRotationSpeed);
    ClampSetting(m_MinPenetrationForPenalty, 1.0f);
    ClampSetting(m_BaumgarteScale);
    ClampSetting(m_BaumgarteTimeOfImpactScale);
    ClampSetting(m_TimeToSleep);
    ClampSetting(m_LinearSleepTolerance);
    ClampSetting(m_AngularSleepTolerance);
}

void Physics2DSettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // Both pushes use the fields as they stand after the base class has finished its own load
    // step.
    SetWorldGravity();
    ApplySolverSettings();
}

void Physics2DSettings::ApplySolverSettings() const
{
    Box2DTunables& tunables = g_Box2DTunables;
    tunables[Box2DTunables::kPolygonRadius] = m_MinPenetrationForPenalty;
    tunables[Box2DTunables::kVelocityThreshold] = m_VelocityThreshold;
    tunables[Box2DTunables::kMaxLinearCorrection] = m_MaxLinearCorrection;
    // The default of 8 degrees is stored as about 0.1396 radians.
    tunables[Box2DTunables::kMaxAngularCorrection] = m_MaxAngularCorrection * kPhysics2DDegToRad;
    tunables[Box2DTunables::kMaxTranslation] = m_MaxTranslationSpeed;
    // The square is built from the entry just written, so this line must stay below it: a limit of
    // 100 gives 10000. The rotation pair follows the same rule, with its square in radians.
    tunables[Box2DTunables::kMaxTranslationSquared] = tunables[Box2DTunables::kMaxTranslation] * tunables[Box2DTunables::kMaxTranslation];
    tunables[Box2DTunables::kMaxRotation] = m_MaxRotationSpeed * kPhysics2DDegToRad;
    tunables[Box2DTunables::kMaxRotationSquared] = tunables[Box2DTunables::kMaxRotation] * tunables[Box2DTunables::kMaxRotation];
    tunables[Box2DTunables::kBaumgarte] = m_BaumgarteScale;
    tunables[Box2DTunables::kTimeOfImpactBaumgarte] = m_BaumgarteTimeOfImpactScale;
    tunables[Box2DTunables::kTimeToSleep] = m_TimeToSleep;
    tunables[Box2DTunables::kLinearSleepTolerance] = m_LinearSleepTolerance;
    tunables[Box2DTunables::kAngularSleepTolerance] = m_AngularSleepTolerance * kPhysics2DDegToRad;
}

void Physics2DSettings::SetWorldGravity() const
{
    b2World* world = GetWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    // Zero gravity starts no motion, so sleeping bodies are left asleep.
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // A sleeping body would not respond to the new gravity. Static and kinematic bodies, and
        // those with a gravity scale of 0, are not moved by it and are skipped.
        if (body->GetType() == b2_dynamicBody && body->m_gravityScale != 0.0f)
            WakeBody2D(*body);
    }
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d",
            kLayerCount - 1);
        RADIR_LOG_ERROR(message);
        return false;
    }
    // A short matrix from a damaged file reads as "collides".
    if (size_t(layerA) >= m_LayerCollisionMatrix.size())
        return false;
    // A clear bit means "ignored". If row 3 is 0xFFFFFFDF, bit 5 is clear and layers 3 and 5 give
    // true. Only the row of layerA is read, so both orders agree only while the matrix is
    // symmetric.
    return (m_LayerCollisionMatrix[size_t(layerA)] & (1u << layerB)) == 0;
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetGameManagerPtr(kPhysics2DSettingsSlot));
}

Physics2DSettings& GetPhysics2DSettings()
{
    // Dereferenced without a check, so this form is for callers that know the settings are loaded.
    return *static_cast<Physics2DSettings*>(GetGameManager(kPhysics2DSettingsSlot));
}
