/*
 * Keeps an actor's pose and shape list, and moves dynamic bodies one step at a time. Pose setters
 * and shape changes mark the owning scene's query tree dirty. Forces either change the velocity at
 * once or gather in m_PendingForce until integrate spends them. Kinematic bodies skip forces and
 * jump to their target in integrate, while other bodies fall asleep after resting long enough and
 * stay still until wakeUp.
 */
#include "Platform/PhysicsKit/PxRigidActor.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <algorithm>
#include <cmath>

namespace physx
{
PxRigidActor::~PxRigidActor()
{
    // Shapes are not owned: they lose their back pointer and can be attached elsewhere or released
    // later.
    for (PxShape* shape : m_Shapes)
        shape->m_Actor = nullptr;
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool /*autowake*/)
{
    m_Pose = pose;
    markSceneDirty();
}

void PxRigidActor::markSceneDirty() const
{
    if (m_Scene != nullptr)
        m_Scene->markQueryTreeDirty();
}

void PxRigidActor::attachShape(PxShape& shape)
{
    // Attaching twice would list the shape twice, so a repeat is ignored.
    if (shape.m_Actor == this)
        return;
    // A shape has one actor at a time. The old one lets go first, because detachShape sets m_Actor
    // to null.
    if (shape.m_Actor != nullptr)
        shape.m_Actor->detachShape(shape);
    shape.m_Actor = this;
    m_Shapes.push_back(&shape);
    markSceneDirty();
}

void PxRigidActor::detachShape(PxShape& shape)
{
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (it == m_Shapes.end())
        return;
    m_Shapes.erase(it);
    shape.m_Actor = nullptr;
    markSceneDirty();
}

uint32_t PxRigidActor::getShapes(PxShape** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    for (uint32_t i = start; i < m_Shapes.size() && written < size; ++i)
        buffer[written++] = m_Shapes[i];
    return written;
}

void PxRigidActor::release()
{
    // The scene has to drop its hold before destroyActor frees this object; no member may be
    // touched after that.
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this, false);
    m_Physics.destroyActor(this);
}

void PxRigidDynamic::setGlobalPose(const PxTransform& pose, bool autowake)
{
    m_Pose = pose;
    markSceneDirty();
    if (autowake)
        wakeUp();
}

void PxRigidDynamic::setLinearVelocity(const PxVec3& v, bool autowake)
{
    m_LinearVelocity = v;
    if (autowake)
        wakeUp();
}

void PxRigidDynamic::setAngularVelocity(const PxVec3& w, bool autowake)
{
    m_AngularVelocity = w;
    if (autowake)
        wakeUp();
}

void PxRigidDynamic::setRigidBodyFlag(uint32_t flag, bool on)
{
    m_BodyFlags = on ? (m_BodyFlags | flag) : (m_BodyFlags & ~flag);
    // Leaving kinematic mode drops a waiting target, which would otherwise be applied if the mode
    // came back on.
    if ((flag & kRigidBodyKinematic) != 0 && !on)
        m_HasTarget = false;
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& target)
{
    if ((m_BodyFlags & kRigidBodyKinematic) == 0 || m_Scene == nullptr)
        return;
    m_Target = target;
    m_HasTarget = true;
    wakeUp();
}

bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    if (!m_HasTarget)
        return false;
    target = m_Target;
    return true;
}

void PxRigidDynamic::addForce(const PxVec3& force, PxForceMode mode, bool autowake)
{
    // Recorded before the kinematic test, so ignored calls are counted too.
    m_LastForce.force = force;
    m_LastForce.mode = mode;
    ++m_LastForce.count;
    if ((m_BodyFlags & kRigidBodyKinematic) != 0)
        return;
    // With mass 2, a value of 10 and a step of 0.1, and no damping, eFORCE adds 0.5 to the
    // velocity, eIMPULSE 5, eVELOCITY_CHANGE 10 and eACCELERATION 1. The last is multiplied by the
    // mass here because integrate divides by it.
    switch (mode)
    {
    case PxForceMode::eFORCE:
        m_PendingForce += force;
        break;
    case PxForceMode::eIMPULSE:
        m_LinearVelocity += force * (1.0f / m_Mass);
        break;
    case PxForceMode::eVELOCITY_CHANGE:
        m_LinearVelocity += force;
        break;
    case PxForceMode::eACCELERATION:
        m_PendingForce += force * m_Mass;
        break;
    }
    if (autowake)
        wakeUp();
}

void PxRigidDynamic::wakeUp()
{
    m_Sleeping = false;
    const float reset = m_Scene != nullptr ? m_Scene->getWakeCounterResetValue() : 0.4f;
    // Taking the larger value keeps a wake call from shortening a longer counter.
    m_WakeCounter = std::max(m_WakeCounter, reset);
}

void PxRigidDynamic::putToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    m_LinearVelocity = PxVec3();
    m_AngularVelocity = PxVec3();
    // Otherwise a force gathered before sleep would act on the first step after waking.
    m_PendingForce = PxVec3();
}

// Semi-implicit Euler with the kit's damping form v / (1 + c dt). A body whose kinetic energy per
// unit mass stays under its threshold for the wake counter's time goes to sleep.
void PxRigidDynamic::integrate(float dt, const PxVec3& gravity, float wakeCounterReset)
{
    if ((m_BodyFlags & kRigidBodyKinematic) != 0)
    {
        if (m_HasTarget)
        {
            m_Pose = m_Target;
            m_HasTarget = false;
        }
        return;
    }
    if (m_Sleeping)
        return;
    PxVec3 acceleration = m_PendingForce * (1.0f / m_Mass);
    if ((m_ActorFlags & kActorDisableGravity) == 0)
        acceleration += gravity;
    m_PendingForce = PxVec3();
    // Dividing keeps the sign of the velocity for any damping of zero or more: 10 with damping 0.5
    // and a step of 0.1 becomes 10 / 1.05, about 9.52.
    m_LinearVelocity = (m_LinearVelocity + acceleration * dt) * (1.0f / (1.0f + dt * m_LinearDamping));
    m_AngularVelocity = m_AngularVelocity * (1.0f / (1.0f + dt * m_AngularDamping));
    m_Pose.p += m_LinearVelocity * dt;
    const PxVec3& w = m_AngularVelocity;
    if (!w.isZero())
    {
        // First-order step q + dt/2 * w * q, with w in world axes as it multiplies from the left.
        // The sum is longer than one, hence the normalizing.
        const PxQuat spin(w.x, w.y, w.z, 0.0f);
        PxQuat delta = spin * m_Pose.q;
        m_Pose.q = PxQuat(m_Pose.q.x + 0.5f * dt * delta.x, m_Pose.q.y + 0.5f * dt * delta.y,
            m_Pose.q.z + 0.5f * dt * delta.z, m_Pose.q.w + 0.5f * dt * delta.w)
                       .getNormalized();
    }
    const float energy = 0.5f * (m_LinearVelocity.magnitudeSquared() + w.magnitudeSquared());
    if (energy >= m_SleepThreshold)
    {
        m_WakeCounter = wakeCounterReset;
        return;
    }
    // Each quiet step uses up dt, and one lively step restores the whole counter. From 0.4 with
    // steps of 0.1 the body sleeps after about four quiet steps.
    m_WakeCounter -= dt;
    if (m_WakeCounter <= 0.0f)
        putToSleep();
}
} // namespace physx
