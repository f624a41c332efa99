/*
 * Owns a particle system's parameters, modules, run state and particles, and handles loading,
 * playback, simulating ahead and emission from scripts. Loading reads the records, then resets the
 * seeds, captures the transform and may start playback. Play and Clear work through the flags in
 * the run state, which also decide whether the system stays on the list of playing systems.
 * Simulating ahead resets the system and runs one large update over just the stretch of time that
 * can still have live particles. Particles live in a main store and a pending one, which are
 * merged by appending.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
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
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleEmitParams.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SavedEmitterTransform.h"
#include "Runtime/Particles/SubEmitterTrigger.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

    // All allocations are done by this point, so handing the raw pointers over cannot leave a
    // half-built set behind.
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
    // The list must never keep a freed system.
    RemovePlayingParticleSystem(*this);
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

void ParticleSystem::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    m_ShapeModule.CleanUp();
}

// The returned share already carries its own reference, so the caller has to pass it to
// ReleaseParticleRenderShare exactly once.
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
    // Taken before the transfer overwrites the value, so that AfterRead can tell whether reading
    // changed it.
    const int32_t scalingModeBefore = m_Parameters->scalingMode;
    ParticleSystemParameters& parameters = *m_Parameters;

    transfer.Transfer(parameters.lengthInSec, "lengthInSec");
    if (olderLayout)
    {
        // Older data stored the start delay as a plain number.
        float delay = parameters.startDelay.scalar;
        transfer.Transfer(delay, "startDelay");
        parameters.startDelay.scalar = delay;
        // The optimized form is derived from the curve's values and has to be rebuilt after the
        // scalar is set directly.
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
        // The old number becomes a constant curve: a stored 0.5 switches the module on with scalar
        // 0.5. Zero or less leaves the module as it was read.
        m_InheritVelocityModule->enabled = true;
        m_InheritVelocityModule->m_Curve.minMaxState = kMinMaxCurveConstant;
        m_InheritVelocityModule->m_Curve.scalar = m_InitialModule->inheritVelocity;
        m_InheritVelocityModule->m_Curve.isOptimized = m_InheritVelocityModule->m_Curve.BuildOptimized();
    }

    // Validated once all fields, including those filled in for older data, have their values.
    parameters.Validate();
    if constexpr (TransferFunction::kIsReading)
        AfterRead(scalingModeBefore);
}

// Eligibility depends on the modules, so it is computed after they have been read. Procedural
// simulation itself stays off until OnAfterLoad on an active object, or a restart in Play, clears
// the flag. A changed scaling mode marks the transform dirty.
void ParticleSystem::AfterRead(int32_t scalingModeBefore)
{
    m_State->proceduralAllowed = ComputeProceduralEligibility();
    m_State->proceduralDisabled = true;
    if (m_Parameters->scalingMode != scalingModeBefore)
        m_State->transformDirty = true;
}

void ParticleSystem::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    m_InitialModule->ResetSeed(*m_Parameters);
    m_EmissionModule.ResetSeed(*m_Parameters);
    m_ShapeModule.AfterLoad(*this, *m_Parameters);
    m_CollisionModule->AfterLoad(*m_Parameters);

    // The seeds above are reset even for an inactive object or mode 0; the transform, the playback
    // and the playing list are left alone in those cases.
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || mode == 0)
        return;
    CaptureEmitterTransform(m_State->localToWorld);
    // The inverse is derived from the matrix just captured, so the two must be updated together
    // and in this order.
    InvertMatrixAffine(m_State->localToWorld, m_State->worldToLocal);
    m_State->largestScriptedSize = 0.0f;
    m_State->proceduralDisabled = false;

    // Mode 16 loads without starting playback.
    constexpr int kAwakeWithoutPlay = 16;
    if (IsPlayModeActive() && mode != kAwakeWithoutPlay && m_Parameters->playOnAwake)
        Play(true);
    // Covers a system that did not start here but still has particles or was already playing;
    // without the list entry they would not be updated.
    if (m_Particles->Count() > 0 || m_State->playing)
        AddPlayingParticleSystem(*this);
}

// Makes sure the game object has a renderer for the system, then puts the settings back to their
// defaults. A renderer that is already there keeps its materials; a newly added one gets at least
// one material slot, with instance id 0 in the first. When adding fails, the error is logged and
// the reset still takes place.
void ParticleSystem::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
    {
        if (auto* present = static_cast<ParticleSystemRenderer*>(gameObject->GetComponentExactClass(kRendererClassID)))
        {
            // A renderer added before its system stayed out of the scene: it may join now.
            if (gameObject->IsActiveInHierarchy())
                present->SetPendingSceneUpdate(true);
        }
        else
        {
            CoreString error;
            Radir::Component* added = AddComponent(*gameObject, kRendererClassID, nullptr, &error);
            if (!error.empty())
                WriteLogEntry(FormatString("%s", error.c_str()).c_str(), 0, __FILE_NAME__, __LINE__, kLogModeLog, 0);
            else if (auto* renderer = static_cast<ParticleSystemRenderer*>(added))
            {
                renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
                renderer->SetMaterialInstanceID(0, 0);
            }
        }
    }
    ResetRecords();
}

// Assigns default values into the existing objects instead of creating new ones, so pointers to
// the modules, such as those in a render share, stay valid. The run state and the particles are
// not touched.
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
    // The update jobs write to the store, so they have to finish before Clear shrinks it.
    SyncParticleJobs();
    m_State->needsRestart = true;
    // Set before Clear, which ends playback only when emission is stopped.
    m_State->stopEmitting = true;
    m_State->culledTime = 0.0;
    Clear(false, false);
    RemovePlayingParticleSystem(*this);
}

// Empties both stores and nothing else; unlike Clear it leaves the playing state, the emission
// batches and the bounds as they are.
void ParticleSystem::ClearParticles()
{
    m_Particles->Resize(0);
    m_PendingParticles.Resize(0);
}

// Makes room for up to n rows within the particle limit and returns the first new row. With a
// limit of 100 and 95 rows, asking for 10 resizes to 100 and returns 95, so 5 rows are new. If the
// limit is now 50, the store shrinks to 50 and 50 is returned, meaning no new rows.
size_t ParticleSystem::ReserveForNewParticles(ParticleStore& store, size_t n) const
{
    const size_t oldCount = store.Count();
    const size_t maximum = size_t(std::max(m_InitialModule->maxNumParticles, 0));
    const size_t m = std::min(maximum, oldCount + n);
    store.Reserve(ParticleStore::RoundUpToRowBlock(m));
    store.Resize(m);
    return std::min(m, oldCount);
}

// Grows the main store first because AppendFrom copies only into rows that exist. The pending
// store is emptied afterwards so that its particles are not added twice.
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

// Works out which optional arrays the enabled modules and the renderer need, then switches them on
// in both stores. The pending store needs them too: its rows would otherwise arrive with zeros
// when merged. Arrays no longer needed are not switched off.
void ParticleSystem::EnsureParticleArrays()
{
    bool rotation3D = false;
    bool rotationalSpeed = false;
    bool emitterVelocity = false;
    bool axisOfRotation = false;
    if (const ParticleSystemRenderer* renderer = FindRenderer())
        axisOfRotation = renderer->GetParameters().m_RenderMode == ParticleRenderParameters::kMesh;
    if (m_InitialModule->enabled && m_InitialModule->rotation3D)
        rotation3D = true;
    if (m_RotationModule->enabled && m_RotationModule->separateAxes)
        rotation3D = true;
    if (m_RotationBySpeedModule->enabled && m_RotationBySpeedModule->separateAxes)
        rotation3D = true;
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
        rotationalSpeed = true;
    // The velocity at birth is stored per particle just for m_Mode 0 with one of the two curve
    // states; the other states do not ask for the array.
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
        if (axisOfRotation && !store->hasAxisOfRotation)
            store->EnableAxisOfRotation();
    }
}

// The fraction comes from the system's seed, so the same seed gives the same delay at each
// restart.
float ParticleSystem::EvaluateStartDelay() const
{
    return m_Parameters->startDelay.Evaluate(0.0f, Random01FromSeed(m_Parameters->randomSeed));
}

// Starts or resumes playback; does nothing without an active game object. With needsRestart set,
// the cycle begins again from time zero with empty emission carries. SimulateAhead calls back with
// allowPrewarm false, which keeps a prewarm from starting another one.
void ParticleSystem::Play(bool allowPrewarm)
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    ParticleSystemRunState& state = *m_State;
    // A system driven by a parent is only marked as playing and listed; its own emission flags,
    // delay and cycle are not started here.
    if (state.drivenAsSubEmitter)
    {
        if (!state.playing)
        {
            state.playing = true;
            state.needsRestart = true;
            AddPlayingParticleSystem(*this);
        }
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    state.firstUpdate = true;
    if (state.needsRestart)
    {
        if (!m_Parameters->prewarm)
            state.startDelayRemaining = EvaluateStartDelay();
        else if (allowPrewarm)
            PrewarmIfLooping();
        // needsRestart stays set: every later Play restarts the cycle, keeping the particles.
        state.playing = true;
        // Follows the prewarm, which moves the time and the carries while it simulates.
        state.time = 0.0f;
        state.loopCount = 0;
        state.proceduralDisabled = false;
        state.proceduralAllowed = ComputeProceduralEligibility();
        state.pendingTime = 0.0f;
        state.emissionAccumulator[0] = 0.0f;
        state.emissionAccumulator[1] = 0.0f;
    }
    // A culled system that can be simulated procedurally is suspended instead of being put on the
    // list for updates.
    if (state.culled && CanSimulateProcedurally())
        SuspendWhileCulled();
    else
        AddPlayingParticleSystem(*this);
}

void ParticleSystem::PrewarmIfLooping()
{
    if (m_Parameters->prewarm && m_Parameters->looping)
        SimulateAhead(0.0f, true);
}

// Removes all particles and pending emission. Playback ends only if emission was already stopped,
// so clearing a running system lets it go on emitting. keepPlaying leaves the playing flag set but
// still takes the system off the list, and finish refreshes the bounds, now for an empty store.
void ParticleSystem::Clear(bool finish, bool keepPlaying)
{
    m_Particles->Resize(0);
    m_PendingParticles.Resize(0);
    m_State->emissionBatches.clear();
    if (m_State->stopEmitting)
    {
        if (!keepPlaying)
            m_State->playing = false;
        RemovePlayingParticleSystem(*this);
    }
    if (finish)
    {
        ComputeBounds(*m_Particles);
        FinishUpdate();
    }
}

// Without restart, runs t seconds on from the current state; with restart, resets the system and
// shows it as it would be after t seconds. Both leave it stopped and off the list, and a
// successful run clears needsRestart so that a later Play continues from there.
void ParticleSystem::SimulateAhead(float t, bool restart)
{
    ParticleSystemRunState& state = *m_State;
    if (!restart)
    {
        // A catch-up is never procedural.
        state.playing = true;
        SimulateInOneUpdate(t, false);
        state.playing = false;
        state.needsRestart = false;
        RemovePlayingParticleSystem(*this);
        DispatchCollisionEvents();
        return;
    }

    // Resetting the random state of the modules makes a restart with the same seed repeat the same
    // sequence.
    m_InitialModule->ResetSeed(*m_Parameters);
    m_EmissionModule.ResetSeed(*m_Parameters);
    m_ShapeModule.ResetSeed(*m_Parameters);
    m_CollisionModule->AfterLoad(*m_Parameters);
    state.needsRestart = true;
    // Lets Clear take the system off the list; the Play call below turns emission on again.
    state.stopEmitting = true;
    state.culledTime = 0.0;
    Clear(true, true);
    Play(false);
    ConsumeStartDelay(state.startDelayRemaining, t);
    float span = 0.0f;
    if (ComputePrewarmSpan(t, span))
    {
        SimulateInOneUpdate(span, CanSimulateProcedurally());
        state.playing = false;
        state.needsRestart = false;
        RemovePlayingParticleSystem(*this);
    }
    else
    {
        // No span could be computed, so the system is left empty, and the next Play starts a new
        // cycle.
        state.needsRestart = true;
        state.stopEmitting = true;
        state.culledTime = 0.0;
        Clear(true, true);
    }
    DispatchCollisionEvents();
}

void ParticleSystem::DispatchCollisionEvents()
{
    const CollisionModule& collision = *m_CollisionModule;
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (!collision.enabled || !collision.collisionMessages || gameObject == nullptr
        || !gameObject->IsActiveInHierarchy())
        return;
    // Must come before Dispatch, which reads the previous array: the swap moves the events just
    // collected there.
    m_Particles->collisionEvents.Swap();
    m_Particles->collisionEvents.Dispatch(*gameObject);
}

// Runs the whole time as a single update on the calling path. Recording of sub-emitter births is
// switched off before PrepareUpdate.
void ParticleSystem::SimulateInOneUpdate(float dt, bool procedural)
{
    m_State->recordSubEmitterBirths = false;
    PrepareUpdate(dt);
    Step(*m_Particles, true, procedural, m_CollisionRayBudget, dt);
    FinishUpdate();
}

// Finds how much time has to be simulated to reach time x, and sets the cycle time and emission
// carry for its start. Particles born more than one lifetime b before x are dead by then, so older
// time is skipped. With a step of 0.25, lifetime 5, cycle 4 and x = 12 without prewarm, f is 7,
// the span is 5 and the cycle time starts at 7 mod 4 = 3. Returns false when nothing would be left
// alive or the numbers are too large.
bool ParticleSystem::ComputePrewarmSpan(float x, float& span)
{
    ParticleSystemRunState& state = *m_State;
    const float a = GetTimeManager().GetFixedDeltaTime();
    float b = m_InitialModule->startLifetime.GetRange().second;
    const float c = m_Parameters->lengthInSec;
    // A single cycle of 5 seconds with 2 second lifetimes is over after 7, so x = 8 has nothing to
    // show.
    if (!m_Parameters->looping && b + c < x)
        return false;
    // Particles of sub-emitters can outlive their parents, so the window is widened to the longest
    // chain.
    if (m_SubModule->enabled)
        b = std::max(b, MaxSubEmitterLifetime(b));
    // The part of x that does not fill a whole fixed step, such as 0.1 for x = 1.1 and a step of
    // 0.25.
    const float e = std::fmod(x, a);
    float f = x - b - e;
    span = e + b;
    if (!m_Parameters->prewarm)
    {
        // Without prewarm nothing exists before time zero: at x = 3 with lifetime 5, f would be
        // -2, so it becomes 0 and the span is cut to 3.
        f = std::max(f, 0.0f);
        span = std::min(e + b, x);
    }
    // The first non-negative f + k * c. Adding c one cycle at a time never ends once c no longer
    // changes g, so the remainder is taken at once.
    float g = f;
    if (g < 0.0f)
    {
        // A prewarm at x = 0 with lifetime 5 and cycle 2 has f = -5; fmod gives -1 and one cycle
        // is added, so the window starts at cycle time 1.
        g = std::fmod(g, c);
        if (g < 0.0f)
            g += c;
    }
    state.time = std::fmod(g, c);
    const float l = std::fabs(f) + g;
    // Checks that a fixed step still changes both ends of the loop below, which would otherwise
    // never finish. At 1000000 neighbouring floats are 0.0625 apart, so adding 0.02 changes
    // nothing and the check fails. The first comparison is negated so that a NaN is caught too.
    if (!(l + a > l) || g + a == g || g + a < g)
    {
        RADIR_LOG_ERROR_OBJECT("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                               "likely a too large value.",
            GetInstanceID());
        return false;
    }
    // The emission carry the window starts with, as a run from the cycle start would have left it.
    float accumulator[2] = {0.0f, 0.0f};
    // Replays the emission count in fixed steps without creating particles, wrapping both times
    // into the cycle. The 1e-4 tolerance prevents an extra step when rounding leaves g just short
    // of l.
    while (g + 1e-4f < l)
    {
        const float o = g + a;
        m_EmissionModule.CalculateEmission(accumulator, state.emitterVelocity, std::fmod(g, c), std::fmod(o, c), a, c);
        g = o;
    }
    const float m = accumulator[1];
    state.emissionAccumulator[1] = (f >= 0.0f ? m : 1.0f - m) + 1e-4f;
    return true;
}

namespace
{
// Returns null for an empty reference, a destroyed object or one whose class is not exactly
// ParticleSystem, so the static cast is reached only for a matching class.
ParticleSystem* ResolveSubEmitter(const PPtr<ParticleSystemReference>& reference)
{
    Object* object = Object::IDToPointer(reference.GetInstanceID());
    return object != nullptr && object->QueryClassID() == ParticleSystem::kClassID
        ? static_cast<ParticleSystem*>(object)
        : nullptr;
}
} // namespace

// Starts the list of visited systems with this one, so a chain leading back here ends.
float ParticleSystem::MaxSubEmitterLifetime(float base) const
{
    dynamic_array<const ParticleSystem*> visited(kMemTempAlloc);
    visited.push_back(this);
    return MaxSubEmitterLifetime(base, visited);
}

// Adds up lifetimes along the chain, as a sub-particle may be born at the very end of its parent's
// life. With base 5, a sub-emitter of lifetime 2 gives 7, and one below it of lifetime 1 gives 8.
// Returns 0 when no sub-emitter is set, so the caller takes the larger of this and its own
// lifetime.
float ParticleSystem::MaxSubEmitterLifetime(float base, dynamic_array<const ParticleSystem*>& visited) const
{
    float result = 0.0f;
    const SubModule& sub = *m_SubModule;
    for (const PPtr<ParticleSystemReference>* reference : {&sub.subEmitterBirth, &sub.subEmitterBirth1,
             &sub.subEmitterCollision, &sub.subEmitterCollision1, &sub.subEmitterDeath, &sub.subEmitterDeath1})
    {
        const ParticleSystem* system = ResolveSubEmitter(*reference);
        // A chain that comes back to a system already counted (A -> B -> A) adds nothing more.
        if (system == nullptr || std::find(visited.begin(), visited.end(), system) != visited.end())
            continue;
        visited.push_back(system);
        const float lifetime = system->m_InitialModule->startLifetime.GetRange().second + base;
        result = std::max(result, lifetime);
        if (system->m_SubModule->enabled)
            result = std::max(result, system->MaxSubEmitterLifetime(lifetime, visited));
    }
    return result;
}

// Puts the system on the playing list for particles emitted by hand, with its own emission marked
// as stopped. Without an active game object nothing changes, so a caller cannot assume that
// playing is set afterwards.
void ParticleSystem::MarkPlayingAndStopping()
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddPlayingParticleSystem(*this);
}

// Particles that move with the transform are kept in the emitter's own space, so no matrix is
// needed; otherwise new ones are placed in world space.
Matrix4x4f ParticleSystem::GetEmitterMatrix() const
{
    if (m_Parameters->moveWithTransform)
        return Matrix4x4f::identity;
    return m_State->localToWorld;
}

// Emits count particles with the settings of the modules, at the emitter's present transform and
// cycle time. The particle limit may cut the number, as ReserveForNewParticles decides how many
// rows are added.
void ParticleSystem::EmitFromModules(int count)
{
    if (count <= 0)
        return;
    MarkPlayingAndStopping();
    // The optional arrays must exist before the new rows are filled; this check is made only when
    // the store is empty.
    if (m_Particles->Count() == 0)
        EnsureParticleArrays();
    ParticleSystemRunState& state = *m_State;
    // Created before the two matrices are overwritten, while the state still holds the earlier
    // transform.
    const SavedEmitterTransform saved(state);
    CaptureEmitterTransform(state.localToWorld);
    InvertMatrixAffine(state.localToWorld, state.worldToLocal);
    // PrepareEmission needs the inverse computed just above, so it follows the capture.
    if (m_ShapeModule.enabled)
        m_ShapeModule.PrepareEmission(state.worldToLocal);

    // No spreading over a step and no emitter-velocity correction: they appear where they are.
    const size_t first = ReserveForNewParticles(*m_Particles, size_t(count));
    const float noAccumulator[2] = {0.0f, 0.0f};
    SpawnAndPresimulate(noAccumulator, Vector3f(), GetEmitterMatrix(), *m_Particles, first, 0.0f, state.time, 0.0f, 0);
    m_ShapeModule.FinishEmission();
}

void ParticleSystem::EmitTemplates(const ParticleEmitParams& params, int count)
{
    // The limit holds for script emits as for emission.
    const int room
        = std::max(m_InitialModule->maxNumParticles - int(std::min<size_t>(m_Particles->Count(), INT32_MAX)), 0);
    // With a limit of 1000 and 990 live particles, a request for 50 is cut to 10; a full store
    // ends the call before any state changes.
    count = std::min(count, room);
    if (count <= 0)
        return;
    ParticleSystemRunState& state = *m_State;
    // Particles given by a script turn procedural simulation off until a restart in Play or a
    // later OnAfterLoad clears the flag.
    state.proceduralDisabled = true;
    MarkPlayingAndStopping();
    const ParticleTemplate& particle = params.particle;
    // The arrays are switched on before Append, which writes optional attributes only when their
    // flag is set. Both stores get them, so that they keep the same set.
    if (particle.rotationalSpeed.x != 0.0f || particle.rotationalSpeed.y != 0.0f || particle.rotationalSpeed.z != 0.0f)
    {
        m_Particles->EnableRotationalSpeed();
        m_PendingParticles.EnableRotationalSpeed();
    }
    // Rotation or spin around x or y needs the 3D arrays; values around z alone do not.
    if (particle.rotation.x != 0.0f || particle.rotation.y != 0.0f || particle.rotationalSpeed.x != 0.0f
        || particle.rotationalSpeed.y != 0.0f)
    {
        m_Particles->Enable3DRotation();
        m_PendingParticles.Enable3DRotation();
    }

    // Small emits copy on the stack, larger ones into temporary memory.
    constexpr int kStackCopies = 17;
    std::array<ParticleTemplate, kStackCopies> stackCopies;
    dynamic_array<ParticleTemplate> heapCopies(kMemTempAlloc);
    ParticleTemplate* copies = stackCopies.data();
    if (count > kStackCopies)
    {
        heapCopies.resize_initialized(size_t(count), particle);
        copies = heapCopies.data();
    }
    else
        std::fill(copies, copies + count, particle);
    // Fills in the fields that the script did not set, which is why the record with its flags is
    // passed along with the copies.
    m_InitialModule->FillTemplates(params, copies, size_t(count), GetEmitterMatrix(), *m_Particles);
    for (int i = 0; i < count; ++i)
    {
        // A remaining lifetime above the start lifetime would give a negative age in Append: 8 of
        // 5 seconds would be -60 percent.
        copies[i].lifetime = std::min(copies[i].lifetime, copies[i].startLifetime);
        state.largestScriptedSize = std::max(state.largestScriptedSize, copies[i].size);
    }
    // Remembered before appending, so that placement and start velocity below apply to the new
    // rows and not to the older ones.
    const size_t first = m_Particles->Count();
    m_Particles->Append(copies, size_t(count), state.emitterVelocity);
    // The shape places the particles only if the script gave no position, and sets the rotation
    // axis only if the script gave none.
    if (!params.positionSet && m_ShapeModule.enabled)
    {
        m_ShapeModule.PrepareEmission(state.worldToLocal);
        m_ShapeModule.Place(GetEmitterMatrix(), state.shapeScale, *m_Particles, first, !params.axisOfRotationSet);
        m_ShapeModule.FinishEmission();
    }
    // Comes after the placement so that it works on the final positions; the flag tells it whether
    // the script left the velocity open.
    ApplyStartVelocity(*m_Particles, first, state.emitterVelocity, !params.velocitySet, state.time);
    // playing can still be false here on an inactive object, which is not on the list, so the
    // bounds are brought up to date directly.
    if (!state.playing)
        ComputeBounds(*m_Particles);
}
