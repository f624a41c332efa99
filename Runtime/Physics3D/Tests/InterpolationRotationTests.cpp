/*
 * Runs tables of precomputed cases through Slerp and ExtrapolationRotation and requires each
 * result to be the expected rotation, whatever the sign of its quaternion.
 */
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Tests/InterpolationCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Quaternionf FromArray(const float (&q)[4])
{
    return Quaternionf(q[0], q[1], q[2], q[3]);
}

// q and -q are one rotation.
float RotationDistance(const Quaternionf& a, const Quaternionf& b)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For unit quaternions the result is 0 when the rotations are equal and 1 when they are half a
    // turn apart.
    return 1.0f - std::fabs(dot);
}
} // namespace

// The rotations the manager shows between steps, against scipy's Slerp and rotation vectors.
TEST(Physics3DInterpolationRotation, MatchesScipy)
{
    for (const SlerpCase& c : kSlerpCases)
    {
        const Quaternionf blended = Slerp(FromArray(c.from), FromArray(c.to), c.factor);
        EXPECT_LT(RotationDistance(blended, FromArray(c.expected)), 1e-6f) << c.factor;
    }
    for (const ExtrapolationCase& c : kExtrapolationCases)
    {
        const Vector3f omega(c.omega[0], c.omega[1], c.omega[2]);
        // The turn is multiplied on the left, so omega is taken in world axes and not in the
        // body's own.
        const Quaternionf turned = ExtrapolationRotation(omega, c.t) * FromArray(c.current);
        EXPECT_LT(RotationDistance(turned, FromArray(c.expected)), 1e-6f) << c.omega[0] << " " << c.omega[1];
    }
}
