/*
 * Steps a cloth as point masses whose velocity is not stored: it is the gap between the current
 * and previous position arrays, so moving either one changes speed. simulate() first carries the
 * cloth's frame to the target pose, then in each substep integrates the particles and corrects
 * their positions against distances, limiting spheres and colliders. A particle with zero inverse
 * weight is left in place by all of these. A cloth that slows enough falls asleep, and simulate()
 * then does nothing until it is woken.
 */
#include "Platform/PhysicsKit/PxCloth.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace physx
{
namespace
{
PxVec3 Scale(const PxVec3& a, const PxVec3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float Length(const PxVec3& v)
{
    return std::sqrt(v.magnitudeSquared());
}
} // namespace

void PxClothParticleData::unlock()
{
    // The stand-in hands out its own arrays: nothing to copy back.
}

// m_Previous is copied from m_Current, which works because m_Current is declared first; equal
// arrays mean the cloth starts without velocity. `particles` must hold as many entries as the
// fabric has, and the fabric is held by reference, so it must outlive the cloth.
PxCloth::PxCloth(PxPhysics& physics, const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
    uint32_t flags)
    : m_Physics(physics)
    , m_Fabric(fabric)
    , m_Pose(pose)
    , m_Target(pose)
    , m_Current(particles, particles + fabric.getNbParticles())
    , m_Previous(m_Current)
    , m_ClothFlags(flags)
{
}

void PxCloth::setTargetPose(const PxTransform& pose)
{
    m_Target = pose;
    // simulate() returns before moveFrame() while asleep, so without waking the new target would
    // not be taken up.
    m_Sleeping = false;
}

void PxCloth::setParticles(const PxClothParticle* current, const PxClothParticle* previous)
{
    if (current != nullptr)
        m_Current.assign(current, current + m_Current.size());
    // Runs after m_Current is replaced, so a null `previous` copies the new positions and the
    // cloth starts from rest.
    m_Previous.assign(previous != nullptr ? previous : m_Current.data(),
        (previous != nullptr ? previous : m_Current.data()) + m_Current.size());
    m_Sleeping = false;
}

PxClothParticleData* PxCloth::lockParticleData()
{
    m_Locked.particles = m_Current.data();
    m_Locked.previousParticles = m_Previous.data();
    m_Locked.owner = this;
    return &m_Locked;
}

void PxCloth::setStretchConfig(PxClothFabricPhaseType type, const PxClothStretchConfig& config)
{
    const uint32_t index = uint32_t(type);
    if (index >= 1 && index <= 3)
        m_Stretch[index] = config;
}

PxClothStretchConfig PxCloth::getStretchConfig(PxClothFabricPhaseType type) const
{
    const uint32_t index = uint32_t(type);
    return index >= 1 && index <= 3 ? m_Stretch[index] : PxClothStretchConfig();
}

void PxCloth::setMotionConstraints(const PxClothParticleMotionConstraint* constraints)
{
    if (constraints == nullptr)
        m_Motion.clear();
    else
        m_Motion.assign(constraints, constraints + m_Current.size());
}

void PxCloth::setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_Separation.clear();
    else
        m_Separation.assign(constraints, constraints + m_Current.size());
}

void PxCloth::setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count)
{
    m_Spheres.assign(spheres, spheres + count);
    std::vector<uint32_t> kept;
    // Capsules are flat index pairs, so both ends are tested together: with pairs (0,1) and (1,2)
    // and a new count of 2, only (0,1) survives. This keeps collide() from indexing past
    // m_Spheres.
    for (size_t i = 0; i + 1 < m_Capsules.size(); i += 2)
    {
        if (m_Capsules[i] < count && m_Capsules[i + 1] < count)
        {
            kept.push_back(m_Capsules[i]);
            kept.push_back(m_Capsules[i + 1]);
        }
    }
    m_Capsules.swap(kept);
    m_Sleeping = false;
}

bool PxCloth::addCollisionCapsule(uint32_t first, uint32_t second)
{
    if (first >= m_Spheres.size() || second >= m_Spheres.size())
        return false;
    m_Capsules.push_back(first);
    m_Capsules.push_back(second);
    return true;
}

void PxCloth::setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PxVec3* weights)
{
    m_VirtualIndices.clear();
    m_VirtualWeights.assign(weights, weights + weightCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Checking here lets pushVirtualParticle() index without checks; the stored number may be
        // lower than `count`.
        const uint32_t* entry = indices + 4 * i;
        // Entries naming particles or weights that do not exist are left out.
        if (entry[0] >= m_Current.size() || entry[1] >= m_Current.size() || entry[2] >= m_Current.size()
            || entry[3] >= weightCount)
            continue;
        m_VirtualIndices.insert(m_VirtualIndices.end(), entry, entry + 4);
    }
}

void PxCloth::setClothFlag(uint32_t flag, bool value)
{
    m_ClothFlags = value ? (m_ClothFlags | flag) : (m_ClothFlags & ~flag);
}

void PxCloth::setActorFlag(uint32_t flag, bool value)
{
    m_ActorFlags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~flag);
}

PxBounds3 PxCloth::getWorldBounds(float inflation) const
{
    PxBounds3 bounds;
    if (m_Current.empty())
    {
        bounds.minimum = bounds.maximum = m_Pose.p;
        return bounds;
    }
    const float big = std::numeric_limits<float>::max();
    bounds.minimum = PxVec3(big, big, big);
    bounds.maximum = PxVec3(-big, -big, -big);
    for (const PxClothParticle& particle : m_Current)
    {
        const PxVec3 world = m_Pose.p + m_Pose.q.rotate(particle.pos);
        bounds.minimum = PxVec3(std::min(bounds.minimum.x, world.x), std::min(bounds.minimum.y, world.y),
            std::min(bounds.minimum.z, world.z));
        bounds.maximum = PxVec3(std::max(bounds.maximum.x, world.x), std::max(bounds.maximum.y, world.y),
            std::max(bounds.maximum.z, world.z));
    }
    const PxVec3 centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const PxVec3 half = (bounds.maximum - bounds.minimum) * (0.5f * inflation);
    bounds.minimum = centre - half;
    bounds.maximum = centre + half;
    return bounds;
}

void PxCloth::moveFrame()
{
    // A free particle keeps its world place as far as the inertia scale says; the rest of the
    // frame's motion carries it along.
    const PxQuat toNew = m_Target.q.getConjugate();
    for (size_t i = 0; i < m_Current.size(); ++i)
    {
        if (m_Current[i].invWeight == 0.0f)
            continue;
        // Both positions are converted, since shifting only one would turn the frame's motion into
        // particle velocity.
        for (PxClothParticle* particle : {&m_Current[i], &m_Previous[i]})
        {
            const PxVec3 world = m_Pose.p + m_Pose.q.rotate(particle->pos);
            const PxVec3 stayed = toNew.rotate(world - m_Target.p);
            // On each axis of the new frame, a scale of 1 takes `stayed` fully, so the particle
            // lags behind in the world; 0 keeps the local position, so it rides along.
            particle->pos += Scale(stayed - particle->pos, m_LinearInertia);
        }
    }
    // Must come last: the loop needs the old pose to find the world places.
    m_Pose = m_Target;
}

// Each constraint sees the positions the one before it left, so changing the order changes the
// result. Indices are used unchecked because cooking limits them to the fabric's particle count,
// which also sizes m_Current.
void PxCloth::solveDistances(float /*substep*/)
{
    for (uint32_t p = 0; p < m_Fabric.getNbPhases(); ++p)
    {
        const PxClothFabric::Phase& phase = m_Fabric.getPhase(p);
        const float stiffness = getStretchConfig(phase.type).stiffness;
        if (stiffness <= 0.0f)
            continue;
        for (const PxClothFabric::Constraint& constraint : phase.constraints)
        {
            PxClothParticle& a = m_Current[constraint.first];
            PxClothParticle& b = m_Current[constraint.second];
            const float weight = a.invWeight + b.invWeight;
            const PxVec3 span = b.pos - a.pos;
            const float length = Length(span);
            if (weight == 0.0f || length == 0.0f)
                continue;
            // Splits the error by inverse weight: rest length 1, length 1.5, weights 1 and 1 and
            // stiffness 1 give span * 0.1667, so each end moves 0.25. With one end fixed, the
            // other moves the whole 0.5.
            const PxVec3 correction = span * (stiffness * (length - constraint.restLength) / (length * weight));
            a.pos += correction * a.invWeight;
            b.pos += correction * -b.invWeight;
        }
    }
    if (m_Tether.stiffness <= 0.0f)
        return;
    for (size_t i = 0; i < m_Current.size(); ++i)
    {
        const uint32_t anchor = m_Fabric.getTetherAnchor(uint32_t(i));
        if (anchor == PxClothFabric::kNoTether || m_Current[i].invWeight == 0.0f)
            continue;
        const PxVec3 span = m_Current[i].pos - m_Current[anchor].pos;
        const float length = Length(span);
        const float limit = m_Fabric.getTetherLength(uint32_t(i)) * m_Tether.stretchLimit;
        // Only the free end moves: at length 2 with limit 1 and stiffness 1 the factor is -0.5,
        // which brings the particle back to distance 1.
        if (length > limit)
            m_Current[i].pos += span * (-m_Tether.stiffness * (1.0f - limit / length));
    }
}

// Entry i belongs to particle i, so an empty list makes this a no-op and a longer list than the
// particle array would index past its end.
void PxCloth::solveSpheres(const std::vector<PxClothSphere>& spheres, bool inside)
{
    for (size_t i = 0; i < spheres.size(); ++i)
    {
        if (m_Current[i].invWeight == 0.0f)
            continue;
        const PxClothSphere& sphere = spheres[i];
        // A negative radius counts as 0: a motion constraint then pins the particle to the centre,
        // and a separation constraint does nothing.
        const float radius = std::max(sphere.radius, 0.0f);
        const PxVec3 offset = m_Current[i].pos - sphere.pos;
        const float length = Length(offset);
        if (inside && length > radius)
            m_Current[i].pos = sphere.pos + offset * (radius / length);
        else if (!inside && length < radius && length > 0.0f)
            m_Current[i].pos = sphere.pos + offset * (radius / length);
    }
}

void PxCloth::pushOutOfSphere(uint32_t particle, const PxVec3& centre, float radius)
{
    PxClothParticle& current = m_Current[particle];
    const PxVec3 offset = current.pos - centre;
    const float length = Length(offset);
    // A particle exactly at the centre has no direction to leave by, so it is left alone.
    if (current.invWeight == 0.0f || length >= radius || length == 0.0f)
        return;
    const PxVec3 normal = offset * (1.0f / length);
    current.pos = centre + normal * radius;
    // Friction takes its share of the sliding motion.
    const PxVec3 motion = current.pos - m_Previous[particle].pos;
    const PxVec3 sliding = motion - normal * motion.dot(normal);
    // Moving the previous position along the slide shrinks the next velocity: a slide of 0.2 with
    // friction 0.25 leaves 0.15 before damping.
    m_Previous[particle].pos += sliding * std::clamp(m_Friction, 0.0f, 1.0f);
}

void PxCloth::pushVirtualParticle(uint32_t entry, const PxVec3& centre, float radius)
{
    const uint32_t* indices = &m_VirtualIndices[4 * entry];
    const PxVec3& w = m_VirtualWeights[indices[3]];
    const float weights[3] = {w.x, w.y, w.z};
    PxVec3 point;
    float weightSquares = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        point += m_Current[indices[c]].pos * weights[c];
        weightSquares += weights[c] * weights[c];
    }
    const PxVec3 offset = point - centre;
    const float length = Length(offset);
    if (length >= radius || length == 0.0f || weightSquares == 0.0f)
        return;
    // Dividing by the sum of squared weights puts the weighted point on the surface: with weights
    // of 1/3 the sum is 1/3, so each corner, and the point with it, moves the full depth. A fixed
    // corner takes no share, so the point then stops short.
    const PxVec3 push = offset * ((radius - length) / (length * weightSquares));
    for (int c = 0; c < 3; ++c)
    {
        if (m_Current[indices[c]].invWeight != 0.0f)
            m_Current[indices[c]].pos += push * weights[c];
    }
}

void PxCloth::collide()
{
    // A capsule's sphere along its axis nearest to the point.
    auto nearestOnCapsule = [this](size_t capsule, const PxVec3& point, PxVec3& centre, float& radius)
    {
        const PxClothSphere& a = m_Spheres[m_Capsules[capsule]];
        const PxClothSphere& b = m_Spheres[m_Capsules[capsule + 1]];
        const PxVec3 axis = b.pos - a.pos;
        const float lengthSquared = axis.magnitudeSquared();
        // Coincident ends use t = 0 to avoid dividing by zero. The radius tapers with t: from 1 to
        // 3, t = 0.25 gives 1.5.
        const float t = lengthSquared > 0.0f ? std::clamp((point - a.pos).dot(axis) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        centre = a.pos + axis * t;
        radius = a.radius + (b.radius - a.radius) * t;
    };
    for (uint32_t i = 0; i < m_Current.size(); ++i)
    {
        for (const PxClothSphere& sphere : m_Spheres)
            pushOutOfSphere(i, sphere.pos, sphere.radius);
        for (size_t c = 0; c < m_Capsules.size(); c += 2)
        {
            PxVec3 centre;
            float radius = 0.0f;
            nearestOnCapsule(c, m_Current[i].pos, centre, radius);
            pushOutOfSphere(i, centre, radius);
        }
    }
    for (uint32_t v = 0; v < getNbVirtualParticles(); ++v)
    {
        for (const PxClothSphere& sphere : m_Spheres)
            pushVirtualParticle(v, sphere.pos, sphere.radius);
    }
}

void PxCloth::simulate(float dt, const PxVec3& gravity)
{
    if (m_Sleeping || dt <= 0.0f || m_Current.empty())
        return;
    moveFrame();
    // Rounds up so that a substep is no longer than the solver period: 0.04 s at 60 gives 2.4, so
    // 3 substeps of about 0.0133 s. A frequency of 0 or less still gives one.
    const uint32_t substeps = std::max(1u, uint32_t(std::ceil(dt * std::max(m_SolverFrequency, 0.0f))));
    const float h = dt / float(substeps);
    // Velocities here are displacements per substep, hence h squared. moveFrame() must have run
    // already, as gravity is turned into the frame of the updated pose.
    const PxVec3 localGravity
        = (m_ActorFlags & kActorDisableGravity) != 0 ? PxVec3() : m_Pose.q.getConjugate().rotate(gravity) * (h * h);
    // The kept share applies per substep, so more substeps damp more: damping 0.1 keeps 0.9 after
    // one and about 0.73 after three.
    const PxVec3 keep(1.0f - std::clamp(m_Damping.x, 0.0f, 1.0f), 1.0f - std::clamp(m_Damping.y, 0.0f, 1.0f),
        1.0f - std::clamp(m_Damping.z, 0.0f, 1.0f));
    float fastestSquared = 0.0f;
    for (uint32_t s = 0; s < substeps; ++s)
    {
        for (size_t i = 0; i < m_Current.size(); ++i)
        {
            if (m_Current[i].invWeight == 0.0f)
                continue;
            const PxVec3 velocity = Scale(m_Current[i].pos - m_Previous[i].pos, keep);
            // Saved after the velocity is read and before the move, so the solver's corrections
            // become part of the next velocity.
            m_Previous[i].pos = m_Current[i].pos;
            m_Current[i].pos += velocity + localGravity;
        }
        solveDistances(h);
        solveSpheres(m_Motion, true);
        solveSpheres(m_Separation, false);
        collide();
        if (s + 1 == substeps)
        {
            for (size_t i = 0; i < m_Current.size(); ++i)
                fastestSquared = std::max(fastestSquared, (m_Current[i].pos - m_Previous[i].pos).magnitudeSquared());
        }
    }
    // Displacement over h is speed, measured in the last substep after all corrections: 0.001 in
    // 1/60 s is 0.06. A sleep velocity of 0 keeps the cloth from falling asleep.
    m_Sleeping = m_SleepVelocity > 0.0f && std::sqrt(fastestSquared) / h < m_SleepVelocity;
    m_Interpolated = true;
}

void PxCloth::release()
{
    // The cloth leaves its scene while it still exists; `this` must not be used after the destroy
    // call.
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this);
    m_Physics.getFoundation().destroy(this);
}
} // namespace physx
