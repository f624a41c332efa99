#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>

// What a step reports to the scene's simulation-event callback: trigger pairs that began or ended
// touching, contact pairs with their points, and broken constraints.
namespace physx
{
class PxRigidActor;
class PxShape;

// Pair event bits.
constexpr uint32_t kPxPairNotifyTouchFound = 4;
constexpr uint32_t kPxPairNotifyTouchPersists = 8;
constexpr uint32_t kPxPairNotifyTouchLost = 16;

struct PxTriggerPair
{
    static constexpr uint8_t kRemovedTriggerShape = 1;
    static constexpr uint8_t kRemovedOtherShape = 2;

    PxShape* triggerShape = nullptr;
    PxShape* otherShape = nullptr;
    uint32_t status = 0;
    uint8_t flags = 0;
};

struct PxContactPairHeader
{
    static constexpr uint16_t kRemovedActor0 = 1;
    static constexpr uint16_t kRemovedActor1 = 2;

    PxRigidActor* actors[2] = {nullptr, nullptr};
    uint16_t flags = 0;
};

// One point as extracted from a pair's contact stream.
struct PxContactPairPoint
{
    PxVec3 position;
    float separation = 0.0f;
    PxVec3 normal;
    uint32_t internalFaceIndex0 = 0;
    uint32_t internalFaceIndex1 = 0;
    PxVec3 impulse;
};

struct PxContactPair
{
    static constexpr uint16_t kRemovedShape0 = 1;
    static constexpr uint16_t kRemovedShape1 = 2;
    static constexpr uint16_t kHasImpulses = 4;

    PxShape* shapes[2] = {nullptr, nullptr};
    // The stream: `contactCount` points with their applied impulse along the normal.
    const PxContactPairPoint* contactStream = nullptr;
    uint32_t contactCount = 0;
    uint16_t events = 0;
    uint16_t flags = 0;

    // Copies at most `capacity` points in stream order; the impulse is normal times the applied
    // impulse when the pair carries impulses, else zero. Returns the number copied.
    uint32_t extractContacts(PxContactPairPoint* buffer, uint32_t capacity) const
    {
        const uint32_t count = contactCount < capacity ? contactCount : capacity;
        for (uint32_t i = 0; i < count; ++i)
        {
            buffer[i] = contactStream[i];
            buffer[i].impulse = (flags & kHasImpulses) != 0 ? contactStream[i].impulse : PxVec3();
        }
        return count;
    }
};

// A constraint between two actors; its solver force is what the last step needed to hold it.
class PxJoint
{
public:
    void getConstraintForce(PxVec3& linear, PxVec3& angular) const
    {
        linear = m_LinearForce;
        angular = m_AngularForce;
    }
    // The solver's answer; the stand-in has no solver, so its owner (or a test) sets it.
    void setConstraintForce(const PxVec3& linear, const PxVec3& angular)
    {
        m_LinearForce = linear;
        m_AngularForce = angular;
    }

    void* userData = nullptr;

private:
    PxVec3 m_LinearForce;
    PxVec3 m_AngularForce;
};

struct PxConstraintInfo
{
    // The joint that owns the broken constraint.
    PxJoint* externalReference = nullptr;
    uint32_t type = 0;
};
} // namespace physx
