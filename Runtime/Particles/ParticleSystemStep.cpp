// ParticleSystem's update: the main-thread preparation, the step with its adaptive sub-steps,
// spawning and the live particles' modules, and the main-thread finish.
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSalts.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SubEmitterTrigger.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

void ConsumeStartDelay(float& delay, float& t)
{
    if (!(delay > 0.0f))
        return;
    const float left = delay - t;
    t = left > 0.0f ? 0.0f : -left;
    delay = std::max(left, 0.0f);
}

// An e of 0.05 is split into two steps of 0.025, since 0.05 / 0.03 rounds up to 2. The fixed step
// ignores e; whatever does not fill a whole step waits in pendingTime for a later update.
float ChooseSubstep(bool useFixedStep, float fixedStep, float e)
{
    if (useFixedStep)
        return fixedStep;
    // Equal steps of at most 0.03 s keep the integration stable.
    return e > 0.03f ? e / std::ceil(e / 0.03f) : e;
}

// The coarse step is also held to lengthInSec, because AdvanceTime takes off at most one cycle per
// step: a 0.5 s cycle gets steps of 0.5 instead of 1.
float AdaptSubstep(float pendingTime, float h0, float lengthInSec)
{
    // A long backlog (prewarm, catch-up) takes coarser steps so that it stays affordable: 1 s
    // down to 10 s left, then 0.2 s down to 5 s. The update's own step is never made smaller.
    if (pendingTime > 10.0f)
        return h0 <= 1.0f ? std::min(lengthInSec, 1.0f) : h0;
    if (pendingTime > 5.0f)
        return h0 <= 0.2f ? std::min(lengthInSec, 0.2f) : h0;
    return h0;
}

// Chooses the transform to emit from, then splits its scale between the matrix, emitterScale and
// shapeScale. A missing mesh renderer or root bone falls back to the system's own transform. With
// no transform at all it returns early, and the previous matrix and scales stay in force.
void ParticleSystem::CaptureEmitterTransform(Matrix4x4f& emitterMatrix)
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A shape on a mesh renderer emits from that renderer's transform, on a skinned one from its
    // root bone.
    if (m_ShapeModule.enabled && m_ShapeModule.type == ShapeModule::kMeshRenderer)
    {
        const MeshRenderer* renderer = m_ShapeModule.m_MeshRenderer;
        if (renderer != nullptr && renderer->GetGameObjectPtr() != nullptr)
            transform = renderer->GetGameObjectPtr()->GetTransform();
    }
    else if (m_ShapeModule.enabled && m_ShapeModule.type == ShapeModule::kSkinnedMeshRenderer)
    {
        const SkinnedMeshRenderer* renderer = m_ShapeModule.m_SkinnedMeshRenderer;
        if (Transform* root = renderer != nullptr ? renderer->GetRootBoneTransform() : nullptr)
            transform = root;
    }
    if (transform == nullptr)
        return;
    ParticleSystemRunState& state = *m_State;
    // With a parent scaled by 3 and an own scale of 2, hierarchy mode puts 6 into the matrix and
    // local mode puts 2. Shape mode leaves the matrix unscaled and hands the 6 to shapeScale.
    switch (m_Parameters->scalingMode)
    {
    case ParticleSystemParameters::kScalingHierarchy:
        state.emitterScale = transform->GetLossyScale();
        state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        emitterMatrix = transform->GetLocalToWorldMatrix();
        break;
    case ParticleSystemParameters::kScalingLocal:
        state.emitterScale = transform->GetLocalScale();
        state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        emitterMatrix = transform->GetLocalToWorldMatrixNoScale();
        emitterMatrix.Scale(transform->GetLocalScale());
        break;
    // Also takes any stored value outside the enum, so an unknown mode behaves like shape scaling.
    default:
        state.emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
        state.shapeScale = transform->GetLossyScale();
        emitterMatrix = transform->GetLocalToWorldMatrixNoScale();
        break;
    }
}

// The main-thread half that must come before Step: it refreshes the emitter matrices and fills the
// sub-emitter, wind zone and plane data which the step reads and FinishUpdate releases.
void ParticleSystem::PrepareUpdate(float dt)
{
    ParticleSystemRunState& state = *m_State;
    // Must be read before the capture overwrites localToWorld; Step derives the emitter's velocity
    // from the difference between the two positions.
    state.previousEmitterPosition = state.localToWorld.GetPosition();
    CaptureEmitterTransform(state.localToWorld);
    // The inverse has to follow the capture directly, since the shape's preparation below already
    // takes worldToLocal.
    InvertMatrixAffine(state.localToWorld, state.worldToLocal);
    MergePendingParticles();
    PrepareSubEmitters(dt);
    // Filled here rather than in the step: the step runs on a job, and the zones and their
    // transforms belong to the main thread.
    if (m_ExternalForcesModule->enabled)
    {
        ExternalForcesModule::AllocateWindZones(state);
        ExternalForcesModule::PrepareWindZones(state);
    }
    if (m_ShapeModule.enabled)
        m_ShapeModule.PrepareEmission(state.worldToLocal);
    if (m_CollisionModule->enabled)
        m_CollisionModule->BuildPlanes(state);
}

// Turns dt into scaled time, consumes it in sub-steps and refreshes the bounds. It expects
// PrepareUpdate to have run for this update. In procedural mode the sub-steps only age and record
// batches, and the rows are rebuilt once at the end.
void ParticleSystem::Step(ParticleStore& store, bool fixedSubstep, bool procedural, int64_t rayBudget, float dt)
{
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemParameters& parameters = *m_Parameters;
    state.collisionRayBudget = rayBudget;
    // There is no earlier position to compare with on the first update; without this reset the
    // jump from the old matrix would count as emitter speed.
    if (state.firstUpdate)
    {
        state.previousEmitterPosition = state.localToWorld.GetPosition();
        // A non-zero culledTime marks a system that was suspended, and its start delay is not
        // evaluated again.
        if (state.culledTime == 0.0)
            state.startDelayRemaining = EvaluateStartDelay();
        state.firstUpdate = false;
    }
    // A tiny dt would turn a small movement into an enormous velocity, so the last value is kept
    // instead.
    if (dt > 1e-4f && state.playing)
    {
        // Measured against real time, not time scaled by speed: a move of 0.5 in 0.02 s is 25
        // units per second.
        state.emitterVelocity = parameters.moveWithTransform
            ? Vector3f()
            : (state.localToWorld.GetPosition() - state.previousEmitterPosition) / dt;
    }
    EnsureParticleArrays();
    m_CollisionModule->TransformPlanesToLocal(parameters, state);

    const float e = std::max(parameters.speed, 0.0f) * dt;
    const float h = ChooseSubstep(fixedSubstep, GetTimeManager().GetFixedDeltaTime(), e);
    // A zero or NaN step ends the update here, with the clock, rows and bounds untouched. It also
    // protects SubstepLoop, which would never finish if h were 0, because pendingTime would not
    // shrink.
    if (!(h >= 1e-5f))
        return;
    if (state.playing)
    {
        state.pendingTime += e;
        // This emission type is worked out once per update over the whole scaled step. SubstepLoop
        // leaves the type out, so it is not counted twice.
        if (m_EmissionModule.enabled && m_EmissionModule.m_Type == 1 && !state.stopEmitting)
        {
            // Where the update will end in cycle time: time 4.5 with 1 s pending in a 5 s cycle
            // gives 0.5 when looping and 5 when not.
            float t1 = state.pendingTime + state.time;
            t1 = parameters.looping ? std::fmod(t1, parameters.lengthInSec) : std::min(t1, parameters.lengthInSec);
            const EmissionModule::Count count = m_EmissionModule.CalculateEmission(
                state.emissionAccumulator, state.emitterVelocity, state.time, t1, e, parameters.lengthInSec);
            SpawnParticles(store, count.continuous, count.total, t1, e, 0.0f);
        }
        SubstepLoop(store, 0, procedural, h);
        // Done once after all sub-steps, because the batches carry only ages and no sub-step needs
        // the rows in between.
        if (procedural)
            RebuildFromBatches(store);
    }
    ComputeBounds(store);
}

// Uses up pendingTime in whole sub-steps. Each one advances the clock, simulates or ages what
// already exists and then emits; a remainder shorter than h stays for the next call.
void ParticleSystem::SubstepLoop(ParticleStore& store, size_t first, bool procedural, float h0)
{
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemParameters& parameters = *m_Parameters;
    // Taken off before the first sub-step, so neither the cycle clock nor any particle moves until
    // the delay has run out.
    ConsumeStartDelay(state.startDelayRemaining, state.pendingTime);
    float h = h0;
    while (state.pendingTime >= h)
    {
        // Chosen anew each time as the backlog shrinks: 12 s pending in a long cycle with a small
        // h0 goes in 1 s steps down to 10, in 0.2 s steps down to 5, and then in steps of h0.
        h = AdaptSubstep(state.pendingTime, h0, parameters.lengthInSec);
        const float t0 = state.time;
        AdvanceTime(h);
        const float t1 = state.time;
        // The number of sub-steps still to come after this one: 0.09 pending with h = 0.03 gives
        // 2. The emitter matrix already holds the pose at the end of the update, so spawning moves
        // births back by this many steps of emitter travel.
        const float stepsBehind = std::max(state.pendingTime / h - 1.0f, 0.0f);
        // AdvanceTime clamps a one-shot system to exactly lengthInSec, so equality is enough.
        // Emission stops, but playing is left set so that the live particles can finish.
        if (t1 >= parameters.lengthInSec && !parameters.looping)
        {
            state.needsRestart = true;
            state.stopEmitting = true;
            state.culledTime = 0.0;
        }
        if (procedural)
        {
            // Ageing comes before recording, so a batch made in this sub-step starts without the
            // step's h added.
            for (EmissionBatch& batch : state.emissionBatches)
                batch.age += h;
        }
        else
            SimulateParticles(store, first, h);
        // Emission follows simulation so that new rows are not also moved by a full step;
        // SpawnAndPresimulate gives each one only the part after its birth.
        if (m_EmissionModule.enabled && m_EmissionModule.m_Type != 1 && !state.stopEmitting)
        {
            const EmissionModule::Count count = m_EmissionModule.CalculateEmission(
                state.emissionAccumulator, state.emitterVelocity, t0, t1, h, parameters.lengthInSec);
            if (procedural)
                RecordEmissionBatch(count.continuous, count.total, t1, h);
            else
                SpawnParticles(store, count.continuous, count.total, t1, h, stepsBehind);
        }
        state.pendingTime -= h;
        MergePendingParticles();
        // Refreshed between sub-steps only when another one follows; after the last, Step computes
        // the bounds itself.
        if (!procedural && state.pendingTime >= h && m_ExternalForcesModule->enabled)
            ComputeBounds(store);
    }
}

// Stores a short description of the emission instead of creating rows. Expired batches leave the
// list only in RebuildFromBatches, so until then their particles still count toward the limit.
void ParticleSystem::RecordEmissionBatch(int rateCount, int n, float t1, float h)
{
    ParticleSystemRunState& state = *m_State;
    int64_t recorded = 0;
    for (const EmissionBatch& batch : state.emissionBatches)
        recorded += batch.count;
    // With a maximum of 100, 90 recorded and 20 requested, room is 100 and the batch gets 10. A
    // negative request counts as 0, and a full system records nothing.
    const int64_t room = std::min<int64_t>(m_InitialModule->maxNumParticles, recorded + std::max(n, 0));
    if (room <= recorded)
        return;
    EmissionBatch batch;
    batch.birthTime = t1;
    // Copied now because the next emission changes the accumulator. The spacing turns a share of
    // the step into seconds: 0.25 with h = 0.02 puts births 0.005 s apart.
    batch.carry = state.emissionAccumulator[1];
    batch.spacing = state.emissionAccumulator[0] * h;
    batch.count = int32_t(room - recorded);
    batch.rateCount = rateCount;
    state.emissionBatches.push_back(batch);
}

// Discards all rows and recreates them from the batches at their present age. Start values, shape
// and gravity are applied batch by batch, the enabled modules once over the whole store.
void ParticleSystem::RebuildFromBatches(ParticleStore& store)
{
    ParticleSystemRunState& state = *m_State;
    dynamic_array<EmissionBatch>& batches = state.emissionBatches;
    store.Resize(0);
    size_t total = 0;
    for (const EmissionBatch& batch : batches)
        total += size_t(std::max(batch.count, 0));
    store.Reserve(total);
    const Vector3f g = m_InitialModule->GetGravity(*m_Parameters, state);
    for (size_t b = 0; b < batches.size();)
    {
        const EmissionBatch& batch = batches[b];
        const size_t first = store.Count();
        m_InitialModule->StartBatch(*m_Parameters, state, store, batch);
        if (store.Count() == first)
        {
            // Every particle of the batch has outlived its lifetime: the last batch takes its place.
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        // Procedural systems always simulate in local space.
        if (m_ShapeModule.enabled)
            m_ShapeModule.Place(Matrix4x4f::identity, state.shapeScale, store, first, true);
        // The start speed curve is sampled at the point in the cycle where the batch was born, not
        // at the current time.
        const float u = batch.birthTime / m_Parameters->lengthInSec;
        for (size_t i = first; i < store.Count(); ++i)
        {
            const size_t k = i - first;
            // The random draw comes from the row's own seed plus a salt, so it does not depend on
            // the order in which the rows are rebuilt.
            const Vector3f v = store.velocity[i]
                * m_InitialModule->startSpeed.Evaluate(u, Random01FromSeed(store.randomSeed[i] + kStartSpeedSalt));
            // Particles from the rate were born one after another within the step, so the age
            // grows with k: age 1, carry 0.5 and spacing 0.005 give 1.0125 for k = 2. The rest,
            // from bursts, share the batch's age.
            const float a
                = int64_t(k) < batch.rateCount ? batch.age + (float(k) + batch.carry) * batch.spacing : batch.age;
            // Exact motion under constant gravity, with no error from the sub-step size: v = (0,
            // 0, 3), g.y = -10 and a = 2 add 6 along z and -20 along y.
            store.position[i] = store.position[i] + v * a + g * (0.5f * a * a);
            store.velocity[i] = v + g * a;
        }
        ++b;
    }
    const float reverseSpin = m_InitialModule->randomizeRotationDirection;
    // From here on the modules' closed-form versions stand in for the per-step calls in
    // UpdateModules, each handling all batches together.
    if (m_RotationModule->enabled)
        m_RotationModule->ApplyClosedForm(store, reverseSpin);
    if (m_VelocityModule->enabled)
        m_VelocityModule->ApplyClosedForm(*m_Parameters, state, store);
    if (m_ForceModule->enabled)
        m_ForceModule->IntegrateAnalytic(*m_Parameters, state, store);
}

// Looping time wraps by a single subtraction: 4.9 + 0.3 in a 5 s cycle becomes 0.2 and loopCount
// rises by 1. A step longer than the cycle would leave time out of range. Time equal to the length
// wraps only on the next step.
void ParticleSystem::AdvanceTime(float h)
{
    ParticleSystemRunState& state = *m_State;
    state.time += h;
    // Births collected in earlier sub-steps have this one still to live through, so their time
    // grows with the clock.
    for (SubEmitterBirth& birth : state.subEmitterBirths)
        birth.timeLeft += h;
    if (!m_Parameters->looping)
        state.time = std::min(state.time, m_Parameters->lengthInSec);
    else if (state.time > m_Parameters->lengthInSec)
    {
        state.time -= m_Parameters->lengthInSec;
        state.loopCount += 1;
    }
}

// Applies the enabled modules to rows [first, end); the callers move the rows afterwards with
// IntegrateRows. SimulateParticles passes a whole range, SpawnAndPresimulate one row with its own
// dt. The order matters: clamping and rotation by speed come after the modules that change
// velocity, so that they work on this step's result.
void ParticleSystem::UpdateModules(ParticleStore& store, size_t first, size_t end, float dt)
{
    const ParticleSystemParameters& parameters = *m_Parameters;
    const ParticleSystemRunState& state = *m_State;
    const bool spinModulesEnabled = m_RotationModule->enabled || m_RotationBySpeedModule->enabled;
    const float reverseSpin = m_InitialModule->randomizeRotationDirection;
    m_InitialModule->Update(parameters, state, store, first, end, dt, spinModulesEnabled);
    if (m_RotationModule->enabled)
        m_RotationModule->Update(store, first, end, reverseSpin);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(parameters, state, store, first, end);
    if (m_InheritVelocityModule->enabled)
        m_InheritVelocityModule->Update(parameters, state, store, first, end);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(parameters, state, store, first, end, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(parameters, state, store, first, end, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(parameters, state, store, first, end, dt);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->Update(store, first, end, reverseSpin);
}

namespace
{
// Rows [first, end) move by their total velocity and turn by their spin over h; the branches are
// chosen once per range.
void IntegrateRows(ParticleStore& store, size_t first, size_t end, float h)
{
    Vector3f* position = store.position.data();
    const Vector3f* velocity = store.velocity.data();
    const Vector3f* animated = store.animatedVelocity.data();
    for (size_t i = first; i < end; ++i)
    {
        position[i].x += (velocity[i].x + animated[i].x) * h;
        position[i].y += (velocity[i].y + animated[i].y) * h;
        position[i].z += (velocity[i].z + animated[i].z) * h;
    }
    // The spin columns are used only when the store's flags say so: z for any spin, x and y only
    // with 3D rotation.
    if (!store.hasRotationalSpeed)
        return;
    if (store.has3DRotation)
    {
        for (size_t i = first; i < end; ++i)
        {
            store.rotationX[i] += store.rotationalSpeedX[i] * h;
            store.rotationY[i] += store.rotationalSpeedY[i] * h;
        }
    }
    for (size_t i = first; i < end; ++i)
        store.rotationZ[i] += store.rotationalSpeedZ[i] * h;
}
} // namespace

// One full sub-step for the rows from first on. Expired particles are removed before the move, so
// sub-emitter births and collisions are worked out for survivors only.
void ParticleSystem::SimulateParticles(ParticleStore& store, size_t first, float h)
{
    UpdateModules(store, first, store.Count(), h);
    size_t count = store.Count();
    for (size_t i = first; i < count;)
    {
        // Age runs from 0 to 100 percent: h = 0.02 with a lifetime of 2 s (inverse 0.5) adds 1.
        // The test is strict, so a particle at exactly 100 survives this step.
        store.agePercent[i] += h * 100.0f * store.inverseStartLifetime[i];
        if (store.agePercent[i] > 100.0f)
        {
            // The last particle moves into row i, which is looked at again.
            KillParticle(*m_Parameters, *m_State, store, i, count);
            continue;
        }
        ++i;
    }
    // Removals lower only the local count; the store must be cut to it before the collision
    // module, which is not given the count, works on the rows.
    store.Resize(count);
    IntegrateRows(store, first, count, h);
    if (m_SubModule->enabled)
        m_SubModule->UpdateBirth(*m_Parameters, *m_State, store, first, count, h);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Update(*m_Parameters, *m_State, store, first, h);
}

// The new rows run from first to the end of the store. Of the n particles, the first rateCount
// come from the rate and are spread over the step; the others are burst particles born at its end.
void ParticleSystem::SpawnParticles(ParticleStore& store, int rateCount, int n, float t, float dt, float stepsBehind)
{
    if (n <= 0)
        return;
    const size_t first = ReserveForNewParticles(store, size_t(n));
    SpawnAndPresimulate(m_State->emissionAccumulator, m_State->emitterVelocity, GetEmitterMatrix(), store, first, dt, t,
        stepsBehind, rateCount);
}

// Starts the new rows, then runs each through the part of the step after its own birth. Without
// this, all particles from one step would sit at the same age and leave the emitter in visible
// clumps.
void ParticleSystem::SpawnAndPresimulate(const float accumulator[2], const Vector3f& emitterVelocity,
    const Matrix4x4f& emitterMatrix, ParticleStore& store, size_t first, float dt, float t, float stepsBehind,
    int rateCount)
{
    m_InitialModule->StartRows(*m_Parameters, *m_State, store, first, emitterMatrix, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Place(emitterMatrix, m_State->shapeScale, store, first, true);
    // Has to follow StartRows and Place, because it multiplies the velocity the rows already hold
    // by the start speed.
    ApplyStartVelocity(store, first, emitterVelocity, true, t);
    size_t count = store.Count();
    for (size_t i = first; i < count;)
    {
        // The position among the new rows decides the birth time. With accumulator values 0.25 and
        // 0.5, k = 1 gives 0.375 of the step passed, or 0.0075 s for dt = 0.02.
        const size_t k = i - first;
        // The share of the step that has passed since this particle's birth.
        const float passed = k >= size_t(std::max(rateCount, 0))
            ? 0.0f
            : std::clamp((float(k) + accumulator[1]) * accumulator[0], 0.0f, 1.0f);
        const float w = passed * dt;
        // Called for one row at a time because each has its own elapsed time w; for burst
        // particles w is 0.
        UpdateModules(store, i, i + 1, w);
        // It starts where the emitter was at its birth.
        store.position[i] = store.position[i] - emitterVelocity * ((passed + stepsBehind) * dt);
        store.agePercent[i] += w * 100.0f * store.inverseStartLifetime[i];
        if (store.agePercent[i] > 100.0f)
        {
            // Dies unseen; the particle moved into row i is examined with the same k.
            KillParticle(*m_Parameters, *m_State, store, i, count);
            continue;
        }
        IntegrateRows(store, i, i + 1, w);
        if (m_SubModule->enabled)
            m_SubModule->UpdateBirth(*m_Parameters, *m_State, store, i, i + 1, w);
        ++i;
    }
    store.Resize(count);
}

// Runs once at birth: scales each row's velocity by its start speed, then may add a share of the
// emitter's velocity. Both curves are read at t as a fraction of the cycle.
void ParticleSystem::ApplyStartVelocity(
    ParticleStore& store, size_t first, const Vector3f& emitterVelocity, bool applyStartSpeed, float t)
{
    const float u = t / m_Parameters->lengthInSec;
    const size_t count = store.Count();
    if (applyStartSpeed)
    {
        const MinMaxCurve& speed = m_InitialModule->startSpeed;
        for (size_t i = first; i < count; ++i)
            store.velocity[i]
                = store.velocity[i] * speed.Evaluate(u, Random01FromSeed(store.randomSeed[i] + kStartSpeedSalt));
    }
    const MinMaxCurve& inherit = m_InheritVelocityModule->m_Curve;
    // Local-space particles already move with the emitter, so only world-space ones take over part
    // of its velocity. This applies in mode 0 and only to constant or two-constant curves.
    if (!m_Parameters->moveWithTransform && m_InheritVelocityModule->enabled && m_InheritVelocityModule->m_Mode == 0
        && (inherit.minMaxState == kMinMaxCurveConstant || inherit.minMaxState == kMinMaxCurveTwoConstants))
    {
        for (size_t i = first; i < count; ++i)
        {
            // Uses a different salt from the start speed, so the two random draws from one seed
            // are separate. A factor of 0.5 with an emitter speed of 4 adds 2.
            const float factor = inherit.Evaluate(u, Random01FromSeed(store.randomSeed[i] + kInheritVelocitySalt));
            store.velocity[i] = store.velocity[i] + emitterVelocity * factor;
        }
    }
}

// The main-thread half that follows Step. It must not start while the step is still running, since
// it consumes the births the step collected and frees the planes and wind zones the step reads.
void ParticleSystem::FinishUpdate()
{
    if (!m_State->subEmitterBirths.empty())
        ProcessSubEmitterBirths();
    ReleaseSubEmitterLists();
    CollisionModule::FreePlanes(*m_State);
    ExternalForcesModule::FreeWindZones(*m_State);
    m_ShapeModule.FinishEmission();
    MergePendingParticles();
    // Step left the bounds in simulation space; they are converted here with the localToWorld of
    // the same update.
    if (ParticleSystemRenderer* renderer = FindRenderer())
    {
        Vector3f center, extent;
        GetWorldBounds(center, extent);
        renderer->SetWorldBounds(AABB(center, extent));
    }
    if (m_State->transformDirty)
    {
        // Cleared before the notification, so that a change flagged again while it is being
        // delivered is not lost.
        m_State->transformDirty = false;
        if (Radir::GameObject* gameObject = GetGameObjectPtr())
        {
            if (Transform* transform = gameObject->GetTransform())
                transform->NotifyTransformChanged(kScaleChanged);
        }
    }
}
