#pragma once

#include "Platform/PhysicsKit/PxClothFabric.h"
#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxPhysics;
class PxScene;

// The actor-type selection bit of cloths in a scene.
constexpr uint32_t kPxActorTypeCloth = 32;

struct PxClothStretchConfig
{
    float stiffness = 1.0f;
    float stiffnessMultiplier = 1.0f;
    float compressionLimit = 1.0f;
    float stretchLimit = 1.0f;
};

struct PxClothTetherConfig
{
    float stiffness = 1.0f;
    float stretchLimit = 1.0f;
};

// A sphere a particle must stay inside (motion) or outside (separation) of; also a collision
// sphere. In the cloth's frame.
struct PxClothSphere
{
    PxVec3 pos;
    float radius = 0.0f;
};
using PxClothParticleMotionConstraint = PxClothSphere;
using PxClothParticleSeparationConstraint = PxClothSphere;
using PxClothCollisionSphere = PxClothSphere;

struct PxBounds3
{
    PxVec3 minimum;
    PxVec3 maximum;
};

class PxCloth;

// The cloth's particles as the caller may read and write them until unlock().
struct PxClothParticleData
{
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    void unlock();
    PxCloth* owner = nullptr;
};

// A cloth over a fabric, its particles in the frame of its global pose. Each step (one per
// 1/solver frequency of the scene's time, at least one) moves the free particles by their
// velocity and gravity, then solves in a fixed order: the fabric's phases with their stretch
// stiffness, tethers, motion constraints, separation constraints, then collision spheres and
// capsules (also against virtual particles). Single-threaded per cloth, so a step is
// deterministic.
class PxCloth
{
public:
    static constexpr uint32_t kSweptContact = 2;
    static constexpr uint32_t kActorDisableGravity = 2;

    PxCloth(PxPhysics& physics, const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
        uint32_t flags);

    PxClothFabric* getFabric() const { return &m_Fabric; }
    PxScene* getScene() const { return m_Scene; }
    uint32_t getNbParticles() const { return uint32_t(m_Current.size()); }
    PxTransform getGlobalPose() const { return m_Pose; }
    void setGlobalPose(const PxTransform& pose) { m_Pose = m_Target = pose; }
    // The pose the next step moves the cloth's frame to.
    void setTargetPose(const PxTransform& pose);
    PxTransform getTargetPose() const { return m_Target; }
    // Null `previous` copies `current`.
    void setParticles(const PxClothParticle* current, const PxClothParticle* previous);
    PxClothParticleData* lockParticleData();
    void clearInterpolation() { m_Interpolated = false; }

    void setStretchConfig(PxClothFabricPhaseType type, const PxClothStretchConfig& config);
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType type) const;
    void setTetherConfig(const PxClothTetherConfig& config) { m_Tether = config; }
    PxClothTetherConfig getTetherConfig() const { return m_Tether; }
    // One per particle, or null to remove them.
    void setMotionConstraints(const PxClothParticleMotionConstraint* constraints);
    uint32_t getNbMotionConstraints() const { return uint32_t(m_Motion.size()); }
    const PxClothParticleMotionConstraint* getMotionConstraints() const
    {
        return m_Motion.empty() ? nullptr : m_Motion.data();
    }
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints);
    uint32_t getNbSeparationConstraints() const { return uint32_t(m_Separation.size()); }
    const PxClothParticleSeparationConstraint* getSeparationConstraints() const
    {
        return m_Separation.empty() ? nullptr : m_Separation.data();
    }
    // Replaces the spheres; capsules naming spheres past the new count are dropped.
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count);
    uint32_t getNbCollisionSpheres() const { return uint32_t(m_Spheres.size()); }
    const PxClothCollisionSphere* getCollisionSpheres() const { return m_Spheres.data(); }
    // False for an index past the spheres.
    bool addCollisionCapsule(uint32_t first, uint32_t second);
    uint32_t getNbCollisionCapsules() const { return uint32_t(m_Capsules.size() / 2); }
    // Each virtual particle: three particle indices and a weight-set index, four per entry.
    void setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PxVec3* weights);
    uint32_t getNbVirtualParticles() const { return uint32_t(m_VirtualIndices.size() / 4); }
    uint32_t getNbVirtualParticleWeights() const { return uint32_t(m_VirtualWeights.size()); }
    const uint32_t* getVirtualParticleIndices() const { return m_VirtualIndices.data(); }
    const PxVec3* getVirtualParticleWeights() const { return m_VirtualWeights.data(); }

    void setClothFlag(uint32_t flag, bool value);
    uint32_t getClothFlags() const { return m_ClothFlags; }
    void setActorFlag(uint32_t flag, bool value);
    uint32_t getActorFlags() const { return m_ActorFlags; }
    void setSolverFrequency(float frequency) { m_SolverFrequency = frequency; }
    float getSolverFrequency() const { return m_SolverFrequency; }
    void setDampingCoefficient(const PxVec3& damping) { m_Damping = damping; }
    PxVec3 getDampingCoefficient() const { return m_Damping; }
    void setFrictionCoefficient(float friction) { m_Friction = friction; }
    float getFrictionCoefficient() const { return m_Friction; }
    void setCollisionMassScale(float scale) { m_CollisionMassScale = scale; }
    float getCollisionMassScale() const { return m_CollisionMassScale; }
    void setSleepLinearVelocity(float velocity) { m_SleepVelocity = velocity; }
    float getSleepLinearVelocity() const { return m_SleepVelocity; }
    // How much of the frame's motion the free particles feel (0 none, 1 all).
    void setLinearInertiaScale(const PxVec3& scale) { m_LinearInertia = scale; }
    PxVec3 getLinearInertiaScale() const { return m_LinearInertia; }
    void setAngularInertiaScale(const PxVec3& scale) { m_AngularInertia = scale; }
    PxVec3 getAngularInertiaScale() const { return m_AngularInertia; }
    bool isSleeping() const { return m_Sleeping; }
    void wakeUp() { m_Sleeping = false; }
    // The particles' bounds in world space, scaled about their centre by `inflation`.
    PxBounds3 getWorldBounds(float inflation = 1.01f) const;

    // The scene's step of the cloth.
    void simulate(float dt, const PxVec3& gravity);
    void release();

    void* userData = nullptr;

private:
    friend class PxScene;
    friend struct PxClothParticleData;
    void moveFrame();
    void solveDistances(float substep);
    void solveSpheres(const std::vector<PxClothSphere>& spheres, bool inside);
    void collide();
    void pushOutOfSphere(uint32_t particle, const PxVec3& centre, float radius);
    void pushVirtualParticle(uint32_t entry, const PxVec3& centre, float radius);

    PxPhysics& m_Physics;
    PxClothFabric& m_Fabric;
    PxScene* m_Scene = nullptr;
    PxTransform m_Pose;
    PxTransform m_Target;
    std::vector<PxClothParticle> m_Current;
    std::vector<PxClothParticle> m_Previous;
    PxClothParticleData m_Locked;
    PxClothStretchConfig m_Stretch[4];
    PxClothTetherConfig m_Tether;
    std::vector<PxClothSphere> m_Motion;
    std::vector<PxClothSphere> m_Separation;
    std::vector<PxClothSphere> m_Spheres;
    std::vector<uint32_t> m_Capsules;
    std::vector<uint32_t> m_VirtualIndices;
    std::vector<PxVec3> m_VirtualWeights;
    uint32_t m_ClothFlags = 0;
    uint32_t m_ActorFlags = 0;
    float m_SolverFrequency = 60.0f;
    PxVec3 m_Damping;
    float m_Friction = 0.0f;
    float m_CollisionMassScale = 0.0f;
    float m_SleepVelocity = 0.0f;
    PxVec3 m_LinearInertia {1.0f, 1.0f, 1.0f};
    PxVec3 m_AngularInertia {1.0f, 1.0f, 1.0f};
    bool m_Sleeping = false;
    bool m_Interpolated = true;
};
} // namespace physx
