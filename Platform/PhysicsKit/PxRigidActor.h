/*
 * Declares actors that hold a pose and a list of shapes, and the dynamic body that adds velocity,
 * forces, kinematic targets and sleep. The base class carries a type tag that tells the SDK which
 * concrete class to destroy. A dynamic body's setters mostly store values that integrate reads on
 * the next step, so that is where they take effect. The autowake arguments decide whether a change
 * also ends sleep.
 */
#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxScene;
class PxShape;
class PxPhysics;

enum class PxActorType : uint32_t
{
    kRigidStatic = 1,
    kRigidDynamic = 2,
};

// A static or dynamic actor with its shapes. Statics only hold a pose.
class PxRigidActor
{
public:
    explicit PxRigidActor(PxPhysics& physics, PxActorType type, const PxTransform& pose)
        : m_Physics(physics)
        , m_Type(type)
        , m_Pose(pose)
    {
    }
    virtual ~PxRigidActor();
    PxActorType getType() const { return m_Type; }
    PxScene* getScene() const { return m_Scene; }
    PxTransform getGlobalPose() const { return m_Pose; }
    // Virtual because a dynamic body also wakes up here; the base ignores autowake.
    virtual void setGlobalPose(const PxTransform& pose, bool autowake = true);
    void attachShape(PxShape& shape);
    void detachShape(PxShape& shape);
    uint32_t getNbShapes() const { return uint32_t(m_Shapes.size()); }
    uint32_t getShapes(PxShape** buffer, uint32_t size, uint32_t start = 0) const;
    // Ends the actor's life: it leaves its scene, if it has one, and is destroyed, so the pointer
    // is dead afterwards. Its shapes live on, detached.
    void release();

    // Left for the caller; the actor does not read or free it.
    void* userData = nullptr;

protected:
    friend class PxScene;
    void markSceneDirty() const;
    PxPhysics& m_Physics;
    PxActorType m_Type;
    PxTransform m_Pose;
    // Null while the actor is in no scene. Marking the query tree dirty then does nothing, and
    // kinematic targets are refused.
    PxScene* m_Scene = nullptr;
    // Borrowed pointers in the order of attachment, without duplicates.
    std::vector<PxShape*> m_Shapes;
};

// eFORCE and eACCELERATION gather until the next step, while eIMPULSE and eVELOCITY_CHANGE alter
// the velocity during the call. The mass matters for eFORCE and eIMPULSE.
enum class PxForceMode : int
{
    eFORCE = 0,
    eIMPULSE = 1,
    eVELOCITY_CHANGE = 2,
    eACCELERATION = 3,
};

class PxRigidDynamic : public PxRigidActor
{
public:
    // A bit of m_ActorFlags, to be set through setActorFlag. The kinematic bit below belongs to
    // m_BodyFlags and setRigidBodyFlag, so the two are not interchangeable.
    static constexpr uint32_t kActorDisableGravity = 2;
    static constexpr uint32_t kRigidBodyKinematic = 1;

    PxRigidDynamic(PxPhysics& physics, const PxTransform& pose)
        : PxRigidActor(physics, PxActorType::kRigidDynamic, pose)
    {
    }

    void setGlobalPose(const PxTransform& pose, bool autowake = true) override;
    void setLinearVelocity(const PxVec3& v, bool autowake = true);
    void setAngularVelocity(const PxVec3& w, bool autowake = true);
    PxVec3 getLinearVelocity() const { return m_LinearVelocity; }
    PxVec3 getAngularVelocity() const { return m_AngularVelocity; }
    // Must not be zero, as addForce and integrate divide by it. The inertia tensor is not rescaled
    // to match.
    void setMass(float mass) { m_Mass = mass; }
    float getMass() const { return m_Mass; }
    // Stored for the getter; integrate turns the body from its angular velocity alone.
    void setMassSpaceInertiaTensor(const PxVec3& tensor) { m_Inertia = tensor; }
    PxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setCMassLocalPose(const PxTransform& pose) { m_CenterOfMass = pose; }
    PxTransform getCMassLocalPose() const { return m_CenterOfMass; }
    void setLinearDamping(float value) { m_LinearDamping = value; }
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float value) { m_AngularDamping = value; }
    float getAngularDamping() const { return m_AngularDamping; }
    void setActorFlag(uint32_t flag, bool on) { m_ActorFlags = on ? (m_ActorFlags | flag) : (m_ActorFlags & ~flag); }
    uint32_t getActorFlags() const { return m_ActorFlags; }
    void setRigidBodyFlag(uint32_t flag, bool on);
    uint32_t getRigidBodyFlags() const { return m_BodyFlags; }
    // Ignored unless the body is kinematic and in a scene. A later target replaces one still
    // waiting.
    void setKinematicTarget(const PxTransform& target);
    // False, with target left untouched, when none is waiting, which is also the case once a step
    // has applied it.
    bool getKinematicTarget(PxTransform& target) const;
    void setSolverIterationCounts(uint32_t position, uint32_t velocity = 1)
    {
        m_PositionIterations = position;
        m_VelocityIterations = velocity;
    }
    void getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const
    {
        position = m_PositionIterations;
        velocity = m_VelocityIterations;
    }
    // Compared with half the sum of the squared linear and angular speeds. At 0 the test for
    // motion holds even at rest, so integrate does not put the body to sleep.
    void setSleepThreshold(float value) { m_SleepThreshold = value; }
    float getSleepThreshold() const { return m_SleepThreshold; }
    // A force of mode 0 acts over the next step; mode 1 changes the momentum now. The kit takes
    // modes 2 and 3 as well.
    void addForce(const PxVec3& force, PxForceMode mode = PxForceMode::eFORCE, bool autowake = true);
    bool isSleeping() const { return m_Sleeping; }
    void wakeUp();
    void putToSleep();

    // Stand-in inspection: the last add-force call as the kit received it.
    struct ForceCall
    {
        PxVec3 force;
        PxForceMode mode = PxForceMode::eFORCE;
        // Goes up with each addForce call, whatever its mode.
        int count = 0;
    };
    const ForceCall& getLastForceCall() const { return m_LastForce; }

    // One integration step (the scene's tasks call it).
    void integrate(float dt, const PxVec3& gravity, float wakeCounterReset);

private:
    PxVec3 m_LinearVelocity;
    PxVec3 m_AngularVelocity;
    PxVec3 m_Inertia {1.0f, 1.0f, 1.0f};
    // Sum of forces for the next step. integrate clears it after use and putToSleep discards it; a
    // sleeping body keeps what is added without a wake.
    PxVec3 m_PendingForce;
    PxTransform m_CenterOfMass;
    // Has meaning only while m_HasTarget is true.
    PxTransform m_Target;
    ForceCall m_LastForce;
    float m_Mass = 1.0f;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.05f;
    float m_SleepThreshold = 0.005f;
    // Time of rest left before sleep, in the unit of the step's dt.
    float m_WakeCounter = 0.4f;
    uint32_t m_ActorFlags = 0;
    uint32_t m_BodyFlags = 0;
    uint32_t m_PositionIterations = 4;
    uint32_t m_VelocityIterations = 1;
    bool m_HasTarget = false;
    bool m_Sleeping = false;
};
} // namespace physx

namespace physx
{
// Adds no state of its own; the type tag is what sets it apart from a dynamic body.
class PxRigidStatic : public PxRigidActor
{
public:
    PxRigidStatic(PxPhysics& physics, const PxTransform& pose)
        : PxRigidActor(physics, PxActorType::kRigidStatic, pose)
    {
    }
};
} // namespace physx
