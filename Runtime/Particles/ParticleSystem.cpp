#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <memory>
#include <type_traits>

RADIR_IMPLEMENT_OBJECT_CLASS(ParticleSystem)
RADIR_IMPLEMENT_RUN_TRANSFER(ParticleSystem)

// Built in the documented order; a step that throws leaves the earlier parts to the unique
// pointers, which destroy them in reverse.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
{
    auto state = std::make_unique<ParticleSystemRunState>();
    auto parameters = std::make_unique<ParticleSystemParameters>();
    auto initial = std::make_unique<InitialModule>();
    auto size = std::make_unique<SizeModule>();
    auto rotation = std::make_unique<RotationModule>();
    auto color = std::make_unique<ColorModule>();
    auto uv = std::make_unique<UVModule>();
    auto velocity = std::make_unique<VelocityModule>();
    auto inheritVelocity = std::make_unique<InheritVelocityModule>();
    auto force = std::make_unique<ForceModule>();
    auto externalForces = std::make_unique<ExternalForcesModule>();
    auto clampVelocity = std::make_unique<ClampVelocityModule>();
    auto sizeBySpeed = std::make_unique<SizeBySpeedModule>();
    auto rotationBySpeed = std::make_unique<RotationBySpeedModule>();
    auto colorBySpeed = std::make_unique<ColorBySpeedModule>();
    auto collision = std::make_unique<CollisionModule>();
    auto sub = std::make_unique<SubModule>();
    auto particles = std::make_unique<ParticleStore>();

    m_State = state.release();
    m_Parameters = parameters.release();
    m_InitialModule = initial.release();
    m_SizeModule = size.release();
    m_RotationModule = rotation.release();
    m_ColorModule = color.release();
    m_UVModule = uv.release();
    m_VelocityModule = velocity.release();
    m_InheritVelocityModule = inheritVelocity.release();
    m_ForceModule = force.release();
    m_ExternalForcesModule = externalForces.release();
    m_ClampVelocityModule = clampVelocity.release();
    m_SizeBySpeedModule = sizeBySpeed.release();
    m_RotationBySpeedModule = rotationBySpeed.release();
    m_ColorBySpeedModule = colorBySpeed.release();
    m_CollisionModule = collision.release();
    m_SubModule = sub.release();
    m_Particles = particles.release();
}

ParticleSystem::~ParticleSystem()
{
    delete m_State;
    delete m_Parameters;
    delete m_VelocityModule;
    delete m_InheritVelocityModule;
    delete m_ForceModule;
    delete m_ExternalForcesModule;
    delete m_ClampVelocityModule;
    delete m_CollisionModule;
    delete m_SubModule;
    // The eight shared modules and the store go with the last reference, maybe a render job's.
    ReleaseParticleRenderShare(ParticleRenderShare {m_Particles, m_InitialModule, m_SizeModule, m_RotationModule,
        m_ColorModule, m_UVModule, m_SizeBySpeedModule, m_RotationBySpeedModule, m_ColorBySpeedModule});
}

ParticleRenderShare ParticleSystem::AcquireRenderShare() const
{
    const ParticleRenderShare share {m_Particles, m_InitialModule, m_SizeModule, m_RotationModule, m_ColorModule,
        m_UVModule, m_SizeBySpeedModule, m_RotationBySpeedModule, m_ColorBySpeedModule};
    RetainParticleRenderShare(share);
    return share;
}

template<class TransferFunction> void ParticleSystem::TransferModules(TransferFunction& transfer)
{
    // The modules with a consistency check run it after their own transfer, in every kind.
    transfer.Transfer(*m_InitialModule, "InitialModule");
    m_InitialModule->CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    m_UVModule->CheckConsistency();
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_InheritVelocityModule, "InheritVelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule->CheckConsistency();
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    m_CollisionModule->CheckConsistency();
    transfer.Transfer(*m_SubModule, "SubModule");
}

template<class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    const bool olderLayout = IsStoredVersionAtMost(transfer, 1);
    const int32_t scalingModeBefore = m_Parameters->scalingMode;
    ParticleSystemParameters& parameters = *m_Parameters;

    transfer.Transfer(parameters.lengthInSec, "lengthInSec");
    if (olderLayout)
    {
        // Older data stored the start delay as a plain number.
        float delay = parameters.startDelay.scalar;
        transfer.Transfer(delay, "startDelay");
        parameters.startDelay.scalar = delay;
        parameters.startDelay.isOptimized = parameters.startDelay.BuildOptimized();
    }
    else
        transfer.Transfer(parameters.startDelay, "startDelay");
    transfer.Transfer(parameters.speed, "speed");
    transfer.Transfer(parameters.randomSeed, "randomSeed");
    // The four flags take a byte each and the scaling mode follows them unaligned.
    transfer.Transfer(parameters.looping, "looping");
    transfer.Transfer(parameters.prewarm, "prewarm");
    transfer.Transfer(parameters.playOnAwake, "playOnAwake");
    transfer.Transfer(parameters.moveWithTransform, "moveWithTransform");
    if (olderLayout)
        parameters.scalingMode = ParticleSystemParameters::kScalingShape;
    else
        transfer.Transfer(parameters.scalingMode, "scalingMode");

    TransferModules(transfer);

    // Older data kept the inherited velocity in the initial module.
    if (olderLayout && m_InitialModule->inheritVelocity > 0.0f)
    {
        m_InheritVelocityModule->enabled = true;
        m_InheritVelocityModule->m_Curve.minMaxState = kMinMaxCurveConstant;
        m_InheritVelocityModule->m_Curve.scalar = m_InitialModule->inheritVelocity;
        m_InheritVelocityModule->m_Curve.isOptimized = m_InheritVelocityModule->m_Curve.BuildOptimized();
    }

    parameters.Validate();
    if constexpr (TransferFunction::kIsReading)
        AfterRead(scalingModeBefore);
}

void ParticleSystem::AfterRead(int32_t scalingModeBefore)
{
    // Whether the closed-form simulation may run is decided again by the next update.
    m_State->proceduralAllowed = false;
    m_State->proceduralDisabled = true;
    if (m_Parameters->scalingMode != scalingModeBefore)
        m_State->transformDirty = true;
}

void ParticleSystem::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    m_InitialModule->ResetSeed(*m_Parameters);
    m_EmissionModule.ResetSeed(*m_Parameters);
    m_ShapeModule.AfterLoad(*m_Parameters);
    m_CollisionModule->AfterLoad(*m_Parameters);

    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || mode == 0)
        return;
    if (const Transform* transform = gameObject->GetTransform())
    {
        m_State->localToWorld = transform->GetLocalToWorldMatrix();
        m_State->worldToLocal = transform->GetWorldToLocalMatrix();
    }
    m_State->largestScriptedSize = 0.0f;
    m_State->proceduralDisabled = false;
}

void ParticleSystem::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
    {
        if (gameObject->GetComponentExactClass(kRendererClassID) == nullptr)
        {
            CoreString error;
            AddComponent(*gameObject, kRendererClassID, nullptr, &error);
            if (!error.empty())
                WriteLogEntry(FormatString("%s", error.c_str()).c_str(), 0, __FILE_NAME__, __LINE__, kLogModeLog, 0);
        }
    }
    ResetRecords();
}

void ParticleSystem::ResetRecords()
{
    *m_Parameters = ParticleSystemParameters();
    *m_InitialModule = InitialModule();
    m_ShapeModule = ShapeModule();
    m_EmissionModule = EmissionModule();
    *m_SizeModule = SizeModule();
    *m_RotationModule = RotationModule();
    *m_ColorModule = ColorModule();
    *m_UVModule = UVModule();
    *m_VelocityModule = VelocityModule();
    *m_InheritVelocityModule = InheritVelocityModule();
    *m_ForceModule = ForceModule();
    *m_ExternalForcesModule = ExternalForcesModule();
    *m_ClampVelocityModule = ClampVelocityModule();
    *m_SizeBySpeedModule = SizeBySpeedModule();
    *m_RotationBySpeedModule = RotationBySpeedModule();
    *m_ColorBySpeedModule = ColorBySpeedModule();
    *m_CollisionModule = CollisionModule();
    *m_SubModule = SubModule();
}

void ParticleSystem::Deactivate(Radir::DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_State->needsRestart = true;
    m_State->stopEmitting = true;
    m_State->culledTime = 0.0f;
    ClearParticles();
}

void ParticleSystem::ClearParticles()
{
    m_Particles->Resize(0);
    m_PendingParticles.Resize(0);
}

size_t ParticleSystem::ReserveForNewParticles(ParticleStore& store, size_t n) const
{
    const size_t oldCount = store.Count();
    const size_t maximum = size_t(std::max(m_InitialModule->maxNumParticles, 0));
    const size_t m = std::min(maximum, oldCount + n);
    store.Reserve(ParticleStore::RoundUpToRowBlock(m));
    store.Resize(m);
    return std::min(m, oldCount);
}

void ParticleSystem::MergePendingParticles()
{
    const size_t added = m_PendingParticles.Count();
    if (added == 0)
        return;
    const size_t first = m_Particles->Count();
    m_Particles->Resize(first + added);
    m_Particles->AppendFrom(
        m_PendingParticles, first, m_Particles->hasAxisOfRotation, m_Particles->extraChannelCount > 0);
    m_PendingParticles.Resize(0);
}

void ParticleSystem::EnsureParticleArrays()
{
    // Mesh particles also need the axis of rotation; that is the renderer's to ask for.
    bool rotation3D = false;
    bool rotationalSpeed = false;
    bool emitterVelocity = false;
    if (m_InitialModule->enabled && m_InitialModule->rotation3D)
        rotation3D = true;
    if (m_RotationModule->enabled && m_RotationModule->separateAxes)
        rotation3D = true;
    if (m_RotationBySpeedModule->enabled && m_RotationBySpeedModule->separateAxes)
        rotation3D = true;
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
        rotationalSpeed = true;
    const MinMaxCurve& inherit = m_InheritVelocityModule->m_Curve;
    if (m_InheritVelocityModule->enabled && m_InheritVelocityModule->m_Mode == 0
        && (inherit.minMaxState == kMinMaxCurveCurve || inherit.minMaxState == kMinMaxCurveTwoCurves))
        emitterVelocity = true;

    for (ParticleStore* store : {m_Particles, &m_PendingParticles})
    {
        if (rotation3D && !store->has3DRotation)
            store->Enable3DRotation();
        if (rotationalSpeed && !store->hasRotationalSpeed)
            store->EnableRotationalSpeed();
        if (emitterVelocity && !store->hasEmitterVelocity)
            store->EnableEmitterVelocity();
    }
}
