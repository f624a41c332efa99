#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleRenderShare.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstddef>
#include <cstdint>

class ClampVelocityModule;
class CollisionModule;
class ExternalForcesModule;
class ForceModule;
class InheritVelocityModule;
class ParticleSystemRenderer;
class SubModule;
class VelocityModule;
struct ParticleEmitParams;
struct ParticleSystemRunState;
struct SubEmitterBirth;

// The delay eats t first: with delay > 0, t becomes the time past the delay (0 while it lasts)
// and the delay what is left of it.
void ConsumeStartDelay(float& delay, float& t);
// The sub-step of an update of e scaled seconds: the fixed step, or e split into equal steps of at
// most 0.03 s.
float ChooseSubstep(bool useFixedStep, float fixedStep, float e);
// The step the sub-step loop takes with `pendingTime` left: 1 s above 10 s pending and 0.2 s above
// 5 s (each capped by the cycle length and never below h0), else the update's own step h0.
float AdaptSubstep(float pendingTime, float h0, float lengthInSec);

// One particle effect: its main parameters, seventeen module records, the live particle store
// (shared by reference count with render jobs) and a staging store for births that arrive on the
// main thread, and its run state.
//
// Threads: main thread; the update job works on it between the main thread's syncs.
class ParticleSystem : public Radir::Component
{
    RADIR_OBJECT_CLASS(ParticleSystem, Radir::Component, 198)

public:
    static constexpr int kClassVersion = 2;
    static constexpr int kRendererClassID = 199;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void ResetAfterAdd() override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Grows `store` for up to n new particles within the Initial module's maximum and returns the
    // row of the first new one; a maximum below the count cuts the store and makes none.
    size_t ReserveForNewParticles(ParticleStore& store, size_t n) const;
    // Moves the staging store's particles into the live store.
    void MergePendingParticles();
    // Switches on, in both stores, the optional arrays the current module settings need.
    void EnsureParticleArrays();
    // Empties both stores.
    void ClearParticles();

    // Playback. Play restarts the cycle when needsRestart (which stays set) and lists the system;
    // allowPrewarm lets a prewarming system simulate ahead first.
    void Play(bool allowPrewarm);
    // Empties the stores; a stopping system stops (unless keepPlaying) and leaves the playing
    // list; finish also recomputes the bounds and runs the post-update finish.
    void Clear(bool finish, bool keepPlaying);
    // Prewarm (restart, from the cycle start) or catch-up by t, simulated at once on this thread.
    void SimulateAhead(float t, bool restart);
    float EvaluateStartDelay() const;
    // The span a prewarm simulates for the requested time x, setting the cycle time and the
    // emission carry it starts from; false (logged) when float precision cannot step it, or when
    // a non-looping run would already be over.
    bool ComputePrewarmSpan(float x, float& span);
    // The longest lifetime a chain of sub-emitters adds to base; each system is counted once.
    float MaxSubEmitterLifetime(float base) const;
    // Script emits: count particles from the module settings, or count copies of a script record.
    // Both mark a stopped system playing and stopping.
    void EmitFromModules(int count);
    void EmitTemplates(const ParticleEmitParams& params, int count);

    // The update, in its three stages: main-thread preparation, the step (on a job, or here for a
    // simulation done at once) and the main-thread finish.
    void CaptureEmitterTransform(Matrix4x4f& emitterMatrix);
    void PrepareUpdate(float dt);
    void Step(ParticleStore& store, bool fixedSubstep, bool procedural, int64_t rayBudget, float dt);
    void FinishUpdate();
    // The frame's update of one system on a job thread (the argument is the system): the step on
    // the live store with the ordinary sub-step, its ray budget and the frame's delta time.
    static void UpdateJob(void* system);
    // One sub-step h of rows first.. : modules, ageing and kills, integration.
    void SimulateParticles(ParticleStore& store, size_t first, float h);
    // n new particles at cycle time t, rateCount of them spread over the step dt by the emission
    // carry; stepsBehind further steps of this update follow.
    void SpawnParticles(ParticleStore& store, int rateCount, int n, float t, float dt, float stepsBehind);
    void ApplyStartVelocity(
        ParticleStore& store, size_t first, const Vector3f& emitterVelocity, bool applyStartSpeed, float t);

    // The sub-emitter hand-off: lists copied before the job (their total length), the birth
    // buffer's sizing estimate, the births spawned at the sync point, and one birth spawned into
    // this system (its staging store for a birth from an update run on the main thread).
    size_t BuildSubEmitterLists();
    size_t EstimateBirthSteps(float dt);
    void ReleaseSubEmitterLists();
    void ProcessSubEmitterBirths();
    void SpawnBirth(const SubEmitterBirth& birth, bool intoStaging);

    // With collision messages on: the last update's collision events go to the scripts.
    void DispatchCollisionEvents();

    // Bounds and transform changes.
    bool ComputeProceduralEligibility() const;
    bool CanSimulateProcedurally() const;
    // From the settings when the system may run procedurally, else from the live particles; then
    // the size margin.
    void ComputeBounds(const ParticleStore& store);
    void GetWorldBounds(Vector3f& center, Vector3f& extent) const;
    void SuspendWhileCulled();
    // The renderer's visibility: a procedural system sleeps while culled and catches up after.
    void RendererBecameInvisible();
    void RendererBecameVisible();
    ParticleSystemRenderer* FindRenderer() const;
    // The texture sheet's columns and rows for the renderer: 1 and 1 while the sheet module is off.
    void GetUVTileCounts(int& x, int& y) const;
    void OnTransformChanged(int mask);

    // The live store and the eight modules a render job reads, with one more reference taken;
    // the job hands it to ReleaseParticleRenderShare when done.
    ParticleRenderShare AcquireRenderShare() const;

    ParticleStore& GetParticles() { return *m_Particles; }
    ParticleStore& GetPendingParticles() { return m_PendingParticles; }
    ParticleSystemParameters& GetParameters() { return *m_Parameters; }
    ParticleSystemRunState& GetRunState() { return *m_State; }

    InitialModule& GetInitialModule() { return *m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() { return *m_InheritVelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    float m_UpdateDeltaTime = 1.0f;
    int32_t m_CollisionQuality = 0;
    int32_t m_CollisionSkipFrames = 0;
    int32_t m_CollisionCountdown = 0;
    int32_t m_CollisionRayBudget = 0;
    int32_t m_PlayingIndex = -1;

private:
    template<class TransferFunction> void TransferModules(TransferFunction& transfer);
    // The run state's flags after a read (not after a write or a reference remap).
    void AfterRead(int32_t scalingModeBefore);
    void ResetRecords();
    void PrewarmIfLooping();
    // Runs one whole update of dt here: preparation, the step with the fixed sub-step, the finish.
    void SimulateInOneUpdate(float dt, bool procedural);
    void SubstepLoop(ParticleStore& store, size_t first, bool procedural, float h0);
    void AdvanceTime(float h);
    // The preparation's sub-emitter steps: extra channels, the lists and the birth buffer.
    void PrepareSubEmitters(float dt);
    // The box the start speeds, shape and gravity can take particles to within one lifetime.
    void ComputeAnalyticBounds(Vector3f& low, Vector3f& high) const;
    // Procedural runs keep what each sub-step emits instead of rows, then rebuild the rows.
    void RecordEmissionBatch(int rateCount, int n, float t1, float h);
    void RebuildFromBatches(ParticleStore& store);
    void SpawnAndPresimulate(const float accumulator[2], const Vector3f& emitterVelocity,
        const Matrix4x4f& emitterMatrix, ParticleStore& store, size_t first, float dt, float t, float stepsBehind,
        int rateCount);
    // Runs the per-particle modules of one step on rows [first, end).
    void UpdateModules(ParticleStore& store, size_t first, size_t end, float dt);
    void MarkPlayingAndStopping();
    Matrix4x4f GetEmitterMatrix() const;
    float MaxSubEmitterLifetime(float base, dynamic_array<const ParticleSystem*>& visited) const;

    ParticleStore* m_Particles = nullptr;
    ParticleStore m_PendingParticles;
    ParticleSystemParameters* m_Parameters = nullptr;
    ParticleSystemRunState* m_State = nullptr;
    InitialModule* m_InitialModule = nullptr;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule = nullptr;
    RotationModule* m_RotationModule = nullptr;
    ColorModule* m_ColorModule = nullptr;
    UVModule* m_UVModule = nullptr;
    VelocityModule* m_VelocityModule = nullptr;
    InheritVelocityModule* m_InheritVelocityModule = nullptr;
    ForceModule* m_ForceModule = nullptr;
    ExternalForcesModule* m_ExternalForcesModule = nullptr;
    ClampVelocityModule* m_ClampVelocityModule = nullptr;
    SizeBySpeedModule* m_SizeBySpeedModule = nullptr;
    RotationBySpeedModule* m_RotationBySpeedModule = nullptr;
    ColorBySpeedModule* m_ColorBySpeedModule = nullptr;
    CollisionModule* m_CollisionModule = nullptr;
    SubModule* m_SubModule = nullptr;
};
