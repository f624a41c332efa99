// The sub-emitter hand-off of ParticleSystem: the per-update lists copied before the job, the birth
// buffer the job fills, and the spawning of births into the sub-systems at the sync point.
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Limits one system's birth buffer per update. EstimateBirthSteps applies it to the figure for a
// single record, and PrepareSubEmitters applies it again to the product over all records.
constexpr int32_t kMaxSubEmitterBirths = 1024;

// The sub-system as a parent's update sees it; it stops emitting on its own from now on.
SubEmitterEmission CopyFrom(ParticleSystem& subSystem)
{
    subSystem.EnsureParticleArrays();
    SubEmitterEmission record;
    record.system = &subSystem;
    record.emission = subSystem.GetEmissionModule();
    ParticleSystemRunState& state = subSystem.GetRunState();
    state.stopEmitting = true;
    state.proceduralDisabled = true;
    state.drivenAsSubEmitter = true;
    // The shape is prepared with the sub-system's own worldToLocal, not the parent's.
    // ReleaseSubEmitterLists later calls FinishEmission once per record.
    if (subSystem.GetShapeModule().enabled)
        subSystem.GetShapeModule().PrepareEmission(state.worldToLocal);
    return record;
}

// Rebuilds one list in the order of the collected array, so a record's index equals its index
// there. The first `count` pointers must not be null. Delay, duration and lifetime are filled in
// for birth records only.
void FillList(dynamic_array<SubEmitterEmission>& list, ParticleSystem* const* systems, int count, bool birth)
{
    list.clear();
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem& subSystem = *systems[i];
        SubEmitterEmission record = CopyFrom(subSystem);
        if (birth)
        {
            const ParticleSystemParameters& parameters = subSystem.GetParameters();
            record.startDelay = subSystem.EvaluateStartDelay();
            // The largest float stands for "no end", so elapsed time does not run past the
            // duration of a looping sub-system.
            record.duration = parameters.looping ? std::numeric_limits<float>::max() : parameters.lengthInSec;
            record.startLifetime = subSystem.GetInitialModule().startLifetime.scalar;
        }
        list.push_back(record);
    }
}
} // namespace

// One scratch array serves all three kinds, because FillList is done with it before the next
// Collect call overwrites it. A system used for two kinds gets two records and counts twice in the
// result.
size_t ParticleSystem::BuildSubEmitterLists()
{
    ParticleSystemRunState& state = *m_State;
    ParticleSystem* systems[2];
    FillList(state.birthSubEmitters, systems, m_SubModule->CollectBirth(systems), true);
    FillList(state.collisionSubEmitters, systems, m_SubModule->CollectCollision(systems), false);
    FillList(state.deathSubEmitters, systems, m_SubModule->CollectDeath(systems), false);
    return state.birthSubEmitters.size() + state.collisionSubEmitters.size() + state.deathSubEmitters.size();
}

// Dry-runs the emission over dt to estimate the births per record. `c` is the particle count after
// each step, with no deaths subtracted, and `s` sums it over the steps. With 10 particles and
// three steps that emit 2 each, c goes 12, 14, 16, s reaches 42, and the result is 16 + 42 + 5 =
// 63.
size_t ParticleSystem::EstimateBirthSteps(float dt)
{
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemParameters& parameters = *m_Parameters;
    // The trial passes the state's own accumulators to CalculateEmission, so they are put back
    // after the loop; the real update must not start from the trial's values.
    const float saved[2] = {state.emissionAccumulator[0], state.emissionAccumulator[1]};
    const float h = ChooseSubstep(false, GetTimeManager().GetFixedDeltaTime(), dt) * parameters.speed;
    // The negated test also catches NaN. A zero step would never reduce `remaining`, and the loop
    // below would not end.
    if (!(h >= 1e-4f))
        return 0;
    double c = double(m_Particles->Count());
    double s = 0.0;
    if (h <= dt)
    {
        float remaining = dt;
        float t0 = state.time;
        do
        {
            remaining -= h;
            float t1 = t0 + (dt - remaining);
            float step = h;
            if (parameters.looping)
                t1 = std::fmod(t1, parameters.lengthInSec);
            else
            {
                // A non-looping system stops at its length: with length 5 and t0 at 4.98, a first
                // step of 0.05 is cut to 0.02, and the steps after it become 0.
                t1 = std::min(parameters.lengthInSec, t1);
                step = t1 - t0;
            }
            c += m_EmissionModule
                     .CalculateEmission(
                         state.emissionAccumulator, state.emitterVelocity, t0, t1, step, parameters.lengthInSec)
                     .total;
            s += c;
            t0 = t1;
        } while (remaining >= h);
    }
    state.emissionAccumulator[0] = saved[0];
    state.emissionAccumulator[1] = saved[1];
    // The cap is applied while the sum is still a double, so a huge total is never converted to
    // size_t.
    return size_t(std::min(c + s + 5.0, double(kMaxSubEmitterBirths)));
}

// The lists are replaced even when the module is disabled, so no record of an earlier update
// lingers. The capacity stays 0 unless recordSubEmitterBirths was set beforehand, as
// PrepareListedSystem does.
void ParticleSystem::PrepareSubEmitters(float dt)
{
    ParticleSystemRunState& state = *m_State;
    const bool subEnabled = m_SubModule->enabled;
    const int births = subEnabled ? m_SubModule->Count(kSubEmitterBirth) : 0;
    if (births > 0)
    {
        m_Particles->SetExtraChannelCount(births);
        m_PendingParticles.SetExtraChannelCount(births);
    }
    size_t listed = 0;
    if (subEnabled)
        listed = BuildSubEmitterLists();
    else
    {
        state.birthSubEmitters.clear();
        state.collisionSubEmitters.clear();
        state.deathSubEmitters.clear();
    }
    state.subEmitterBirths.clear();
    state.subEmitterBirthCapacity = 0;
    if (state.recordSubEmitterBirths && listed > 0)
    {
        const size_t estimate = EstimateBirthSteps(dt);
        // Two records with an estimate of 63 reserve 126 births; two with 600 would need 1200 and
        // get 1024.
        state.subEmitterBirthCapacity = int32_t(std::min<size_t>(listed * estimate, kMaxSubEmitterBirths));
        // Taken here, so the job appends without allocating.
        state.subEmitterBirths.reserve(size_t(state.subEmitterBirthCapacity));
    }
}

// Births still in the buffer are discarded here, so ProcessSubEmitterBirths has to run first if
// they are to spawn.
void ParticleSystem::ReleaseSubEmitterLists()
{
    ParticleSystemRunState& state = *m_State;
    for (dynamic_array<SubEmitterEmission>* list :
        {&state.birthSubEmitters, &state.collisionSubEmitters, &state.deathSubEmitters})
    {
        for (SubEmitterEmission& record : *list)
        {
            if (record.system != nullptr)
                record.system->GetShapeModule().FinishEmission();
        }
        list->clear();
    }
    state.subEmitterBirths.clear();
    state.subEmitterBirthCapacity = 0;
}

// Resolves each birth's kind and slot to a sub-system by collecting the module's arrays again. The
// kind indexes both `systems` and `counts`, so the initialisers must keep the enum's order.
void ParticleSystem::ProcessSubEmitterBirths()
{
    ParticleSystem* systems[3][2];
    const int counts[3] = {m_SubModule->CollectBirth(systems[kSubEmitterBirth]),
        m_SubModule->CollectCollision(systems[kSubEmitterCollision]),
        m_SubModule->CollectDeath(systems[kSubEmitterDeath])};
    // Spawning may reach this system again (a system among its own sub-emitters): work on a copy.
    dynamic_array<SubEmitterBirth> births(kMemTempAlloc);
    births.swap(m_State->subEmitterBirths);
    for (const SubEmitterBirth& birth : births)
    {
        if (birth.kind < kSubEmitterBirth || birth.kind > kSubEmitterDeath)
            continue;
        // The slot is checked against the arrays as they are now; a birth whose slot is past the
        // current count is dropped.
        if (birth.slot >= 0 && birth.slot < counts[birth.kind])
            systems[birth.kind][birth.slot]->SpawnBirth(birth, false);
    }
}

void ParticleSystem::SpawnBirth(const SubEmitterBirth& birth, bool intoStaging)
{
    if (birth.count < 1)
        return;
    ParticleSystemRunState& state = *m_State;
    const ParticleSystemParameters& parameters = *m_Parameters;
    const float speed = Magnitude(birth.velocity);
    const Vector3f d = speed > 1e-5f ? birth.velocity / speed : Vector3f();
    // Up moves from z to y as the direction turns towards z: a direction of (0, 1, 0) gets up (0,
    // 0, 1), and (0, 0, 1) gets up (0, 1, 0). If no rotation can be built, as for a particle at
    // rest, the identity is used.
    const Vector3f up(0.0f, std::fabs(d.z), 1.0f - std::fabs(d.z));
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(d, up, rotation))
        rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Matrix4x4f matrix;
    matrix.SetTR(birth.position, rotation);
    Vector3f velocity = birth.velocity;
    if (parameters.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices4x4(state.worldToLocal, matrix, local);
        matrix = local;
        velocity = state.worldToLocal.MultiplyVector3(birth.velocity);
    }
    // A looping system wraps the time into its length: 7.5 seconds at length 5 become 2.5.
    const float t = parameters.looping ? std::fmod(birth.time, parameters.lengthInSec) : birth.time;
    ParticleStore& target = intoStaging ? m_PendingParticles : *m_Particles;
    const size_t first = ReserveForNewParticles(target, size_t(birth.count));
    const float accumulator[2] = {birth.accumulatorInterval, birth.accumulatorCarry};
    SpawnAndPresimulate(accumulator, velocity, matrix, target, first, birth.step, t, 0.0f, birth.rateCount);
    // Index 0 means the store held no particles before this birth. CompleteParticleUpdate may have
    // retired such a system, so it is marked as playing again.
    if (first == 0)
        MarkPlayingAndStopping();
    // What the parent's update went on to simulate after the event, in whole fixed steps.
    const float a = GetTimeManager().GetFixedDeltaTime();
    if (a > 1e-4f)
    {
        // Starts at `first`, so older particles are not advanced twice. With timeLeft 0.05 and a
        // fixed step of 0.02 this runs two steps and drops the remaining 0.01.
        for (float left = birth.timeLeft; left >= a; left -= a)
            SimulateParticles(target, first, a);
    }
}
