#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>
#include <functional>

namespace physx
{
class PxShape;
}
class Collider;
class Rigidbody;

// What a step's kit reports leave for delivery, and the trigger pairs kept between steps.

struct TriggerEventRecord
{
    uint32_t status; // 4 touch found, 16 touch lost
    Collider* trigger;
    Collider* other;
};

struct ContactPointRecord
{
    ContactPointRecord* previous = nullptr;
    ContactPointRecord* next = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f point;
    Vector3f normal;
};

// One touching pair of a step; the argument of the collision messages. Its points are allocated
// one by one and freed when the step's messages are sent.
struct ContactPairRecord
{
    int32_t events = 0; // 4 found, 8 persists, 16 lost
    bool flipped = false; // true while side 1 receives its message
    Rigidbody* body0 = nullptr;
    Rigidbody* body1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f totalImpulse;
    Vector3f relativeVelocity; // side 0's velocity minus side 1's
    ContactPointRecord* firstPoint = nullptr;
    ContactPointRecord* lastPoint = nullptr;
    int pointCount = 0;

    void AppendPoint(ContactPointRecord* point);
    void FreePoints();
};

// Ordered by the trigger shape, then the other shape, as pointers.
struct TriggerPairKey
{
    physx::PxShape* trigger;
    physx::PxShape* other;
    bool operator<(const TriggerPairKey& o) const
    {
        const std::less<physx::PxShape*> less;
        return trigger != o.trigger ? less(trigger, o.trigger) : less(other, o.other);
    }
};

struct TriggerPairEntry
{
    bool removed = false; // ignored until the purge erases it
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};
