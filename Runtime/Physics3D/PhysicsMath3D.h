/*
 * Converts vectors and quaternions between the kit's and the engine's types component by
 * component, without changing axes or units, and turns an angular velocity into a unit quaternion.
 */
#pragma once

#include "Platform/PhysicsKit/PxMath.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cmath>

inline Vector3f ToVector3f(const physx::PxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline physx::PxVec3 ToPxVec3(const Vector3f& v)
{
    return physx::PxVec3(v.x, v.y, v.z);
}

inline Quaternionf ToQuaternionf(const physx::PxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

inline physx::PxQuat ToPxQuat(const Quaternionf& q)
{
    return physx::PxQuat(q.x, q.y, q.z, q.w);
}

// The turn an angular velocity makes in t seconds, to put in front of a rotation.
inline Quaternionf ExtrapolationRotation(const Vector3f& omega, float t)
{
    const float h = std::sqrt(omega.x * omega.x + omega.y * omega.y + omega.z * omega.z);
    if (h <= 1e-5f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // Dividing by h makes omega a unit axis. For omega (0, 2, 0) and t 0.5, h is 2 and the half
    // angle 0.5, giving about (0, 0.479, 0, 0.878), a turn of 1 radian.
    const float s = std::sin(t * h * 0.5f) / h;
    Quaternionf q(omega.x * s, omega.y * s, omega.z * s, std::cos(t * h * 0.5f));
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-5f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / n, q.y / n, q.z / n, q.w / n);
}
