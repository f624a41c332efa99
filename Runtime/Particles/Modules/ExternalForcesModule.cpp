/*
 * Applies the scene's wind zones to particle velocities in two stages. AllocateWindZones and then
 * PrepareWindZones copy the zones into records on the run state, with the pulse already worked
 * into each strength. Update then reads only those records, so it must run after them and before
 * FreeWindZones. Zone effects add up, since each one is added to the velocity in turn.
 */
#include "Runtime/Particles/Modules/ExternalForcesModule.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/MeshRendering/WindZone.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

float ExternalForcesModule::PulsedStrength(float mainStrength, float pulseMagnitude, float pulseFrequency, float time)
{
    const float theta = time * 3.1415927f * pulseFrequency;
    // Three cosines of different speeds sum to at most 3, so the factor keeps the pulse between
    // about -1 and 1. At time 0, strength 2 with magnitude 0.5 gives 2 * (0.5 * 0.999 + 1), about
    // 3.
    const float pulse = (std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f;
    return mainStrength * (pulseMagnitude * pulse + 1.0f);
}

void ExternalForcesModule::AllocateWindZones(ParticleSystemRunState& runState)
{
    runState.windZones.resize_initialized(GetWindZoneList().size());
}

void ExternalForcesModule::PrepareWindZones(ParticleSystemRunState& runState)
{
    const TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? float(timeManager->GetTimeSinceSceneLoad()) : 0.0f;
    const List<WindZone>& zones = GetWindZoneList();
    size_t count = 0;
    for (const ListNode<WindZone>* node = zones.First(); node != zones.End() && count < runState.windZones.size();
         node = node->GetNext())
    {
        const WindZone& zone = *node->GetOwner();
        WindZoneRecord& record = runState.windZones[count++];
        record.position = zone.GetPosition();
        record.direction = zone.GetForward();
        record.mode = zone.m_Mode;
        record.radius = zone.m_Radius;
        record.strength = PulsedStrength(zone.m_MainStrength, zone.m_PulseMagnitude, zone.m_PulseFrequency, time);
    }
    // The loop stops at the allocated size, and this drops records left unfilled if the list is
    // now shorter, so Update never reads a stale one.
    runState.windZones.resize_initialized(count);
}

void ExternalForcesModule::FreeWindZones(ParticleSystemRunState& runState)
{
    runState.windZones.clear_dealloc();
}

void ExternalForcesModule::Update(const ParticleSystemParameters& parameters, const ParticleSystemRunState& runState,
    ParticleStore& store, size_t first, size_t end, float dt) const
{
    // Zones are in world space; a local-space system sees them through its emitter.
    const Matrix4x4f& q = parameters.moveWithTransform ? runState.worldToLocal : Matrix4x4f::identity;
    // Centre and half-size, built from the two corners.
    const AABB bounds(
        (runState.boundsMin + runState.boundsMax) * 0.5f, (runState.boundsMax - runState.boundsMin) * 0.5f);
    Vector3f* velocity = store.velocity.data();
    for (const WindZoneRecord& zone : runState.windZones)
    {
        const float force = zone.strength * multiplier;
        if (zone.mode == WindZoneRecord::kDirectional)
        {
            const Vector3f push = q.MultiplyVector3(zone.direction) * (force * dt);
            for (size_t i = first; i < end; ++i)
                velocity[i] += push;
        }
        else if (zone.mode == WindZoneRecord::kSpherical)
        {
            const Vector3f center = q.MultiplyPoint3(zone.position);
            // A sphere that misses the system's bounds is skipped whole, which saves the row loop;
            // the bounds must therefore be in the same space as the transformed centre.
            if (!IntersectSphereAABB(bounds, Sphere(center, zone.radius)))
                continue;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f toCenter = center - store.position[i];
                const float distance = Magnitude(toCenter);
                // A particle at the centre has no direction, so it gets no push instead of a
                // division by zero.
                const Vector3f n = distance > 1e-5f ? toCenter / distance : Vector3f(0.0f, 0.0f, 0.0f);
                // The clamp makes the push exactly zero at the radius and beyond; halfway out, s
                // is 0.5 and 1 - s * s leaves 75% of the force.
                const float s = std::clamp(distance / zone.radius, 0.0f, 1.0f);
                velocity[i] += n * (force * (1.0f - s * s) * dt);
            }
        }
    }
}
