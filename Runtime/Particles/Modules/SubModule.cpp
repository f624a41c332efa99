/*
 * Resolves the stored sub-emitter references to systems and drives birth emission from particles.
 * The Collect methods share one helper that packs the systems found at the front of the output, so
 * callers must go by the returned count. UpdateBirth works from the run state's entries instead,
 * pairing entry i with the store's extra channel i, which keeps a carry per particle between
 * updates.
 */
#include "Runtime/Particles/Modules/SubModule.h"

#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/SubEmitterTrigger.h"

namespace
{
// The class ID is checked before the cast, so a reference to an object of another class gives
// null, just like one that finds no object.
ParticleSystem* Resolve(const PPtr<ParticleSystemReference>& reference)
{
    Object* object = Object::IDToPointer(reference.GetInstanceID());
    return object != nullptr && object->QueryClassID() == ParticleSystem::kClassID
        ? static_cast<ParticleSystem*>(object)
        : nullptr;
}

// Slots of out past the returned count are left unwritten.
int Collect(const PPtr<ParticleSystemReference>* const* references, int n, ParticleSystem** out)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        if (ParticleSystem* system = Resolve(*references[i]))
            out[count++] = system;
    }
    return count;
}
} // namespace

int SubModule::CollectAll(ParticleSystem* out[6]) const
{
    const PPtr<ParticleSystemReference>* all[6] = {&subEmitterBirth, &subEmitterBirth1, &subEmitterCollision,
        &subEmitterCollision1, &subEmitterDeath, &subEmitterDeath1};
    return Collect(all, 6, out);
}

int SubModule::CollectBirth(ParticleSystem* out[2]) const
{
    const PPtr<ParticleSystemReference>* kind[2] = {&subEmitterBirth, &subEmitterBirth1};
    return Collect(kind, 2, out);
}

int SubModule::CollectCollision(ParticleSystem* out[2]) const
{
    const PPtr<ParticleSystemReference>* kind[2] = {&subEmitterCollision, &subEmitterCollision1};
    return Collect(kind, 2, out);
}

int SubModule::CollectDeath(ParticleSystem* out[2]) const
{
    const PPtr<ParticleSystemReference>* kind[2] = {&subEmitterDeath, &subEmitterDeath1};
    return Collect(kind, 2, out);
}

int SubModule::Count(int kind) const
{
    ParticleSystem* out[2];
    switch (kind)
    {
    case kSubEmitterBirth:
        return CollectBirth(out);
    case kSubEmitterCollision:
        return CollectCollision(out);
    case kSubEmitterDeath:
        return CollectDeath(out);
    default:
        return 0;
    }
}

void SubModule::UpdateBirth(const ParticleSystemParameters& parameters, ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end, float dt) const
{
    // Bounded by both arrays, since i indexes the entries and the channels alike.
    const size_t entries = std::min<size_t>(runState.birthSubEmitters.size(), size_t(store.extraChannelCount));
    for (size_t i = 0; i < entries; ++i)
    {
        SubEmitterEmission& entry = runState.birthSubEmitters[i];
        dynamic_array<float>& carries = store.extraChannels[i];
        for (size_t j = first; j < end; ++j)
        {
            // The particle's age, measured from the sub-system's start delay.
            const float tau = store.agePercent[j] * 0.01f / store.inverseStartLifetime[j] - entry.startDelay;
            // At agePercent 50, inverse lifetime 0.5 and start delay 0.25, tau is 1 - 0.25 = 0.75.
            // The negated test also skips a NaN tau, which a plain range check would let through.
            if (!(tau >= 0.0f && tau < entry.duration))
                continue;
            // The second slot brings in the particle's carry and is stored back after the call;
            // the first starts at 0 for each particle.
            float pair[2] = {0.0f, carries[j]};
            TriggerSubEmitter(
                pair, entry, parameters, runState, store, kSubEmitterBirth, int(i), j, tau, dt, entry.duration);
            carries[j] = pair[1];
        }
    }
}
