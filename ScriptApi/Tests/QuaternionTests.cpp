/*
 * Checks quaternion products, comparison, hashing and Euler conversion with small inputs whose
 * results can be worked out by hand. Components are listed x, y, z, w, with the scalar last. Exact
 * comparison is used where the arithmetic is exact, and a tolerance where sines, cosines or
 * rounded constants enter.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <bit>
#include <cmath>

namespace QuaternionCases
{
using RadirEngine::Quaternion;
using RadirEngine::Vector3;

TEST(Quaternion, IdentityAndProducts)
{
    const Quaternion q {0.1f, 0.2f, 0.3f, 0.9f};
    const Quaternion product = Quaternion::op_Multiply(Quaternion::get_identity(), q);
    EXPECT_TRUE(product.x == q.x && product.y == q.y && product.z == q.z && product.w == q.w);
    const Vector3 same = Quaternion::op_MultiplyVector(Quaternion::get_identity(), {1, 2, 3});
    EXPECT_TRUE(same.x == 1 && same.y == 2 && same.z == 3);
    // A quarter turn about y: half the angle is 45 degrees, whose sine and cosine are both about
    // 0.7071. It carries the z axis onto the x axis.
    const Vector3 turned = Quaternion::op_MultiplyVector({0, 0.70710677f, 0, 0.70710677f}, {0, 0, 1});
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    // Hamilton product: i * j = k.
    const Quaternion k = Quaternion::op_Multiply({1, 0, 0, 0}, {0, 1, 0, 0});
    EXPECT_TRUE(k.x == 0 && k.y == 0 && k.z == 1 && k.w == 0);
    // Not normalised first: a non-unit quaternion scales the vector.
    EXPECT_EQ(Quaternion::op_MultiplyVector({0, 0, 0, 2}, {1, 0, 0}).x, -7.0f + 8.0f);
}

TEST(Quaternion, InequalityHasNoToleranceOnTheSign)
{
    const Quaternion q {0, 0.70710677f, 0, 0.70710677f};
    // The negated quaternion describes the same rotation, but its dot product with q is about -1
    // instead of 1, so the two count as different.
    const Quaternion negated {-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(Quaternion::op_Inequality(q, q));
    EXPECT_TRUE(Quaternion::op_Inequality(q, negated));
    EXPECT_FALSE(Quaternion::op_Inequality({std::nanf(""), 0, 0, 1}, q)) << "a NaN dot product answers false";
    // Equal numbers are not enough: a boxed value of another type is unequal.
    EXPECT_FALSE((Quaternion {1, 2, 3, 4}.Equals(managed::Box(RadirEngine::Vector4 {1, 2, 3, 4}))));
    EXPECT_TRUE((Quaternion {1, 2, 3, 4}.Equals(managed::Box(Quaternion {1, 2, 3, 4}))));
    // The cast is to a signed integer, so right shifts copy the sign bit: -3 is 0xC0400000, and
    // shifted by 2 it becomes 0xF0100000, not 0x30100000. The negative components make that
    // difference visible.
    const auto bits = [](float f) { return std::bit_cast<int32_t>(f); };
    EXPECT_EQ((Quaternion {1, -2, -3, -4}.GetHashCode()), bits(1) ^ (bits(-2) << 2) ^ (bits(-3) >> 2) ^ (bits(-4) >> 1));
}

TEST(Quaternion, NativeConversions)
{
    // The squared length is 1 + 4 + 9 + 16 = 30, and the result is not divided by it, so this is a
    // true inverse only for unit quaternions.
    const Quaternion inverse = Quaternion::Inverse({1, 2, 3, 4});
    EXPECT_TRUE(inverse.x == -1 && inverse.y == -2 && inverse.z == -3 && inverse.w == 4) << "the conjugate";
    const Vector3 none = Quaternion {0, 0, 0, 0}.GetEulerDegrees();
    EXPECT_TRUE(none.x == 0 && none.y == 0 && none.z == 0);
    Quaternion yaw = Quaternion::FromEulerDegrees(0, 90, 0);
    EXPECT_NEAR(yaw.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(yaw.w, 0.70710677f, 1e-6f);
    const Vector3 back = yaw.GetEulerDegrees();
    EXPECT_NEAR(back.y, 90.0f, 1e-3f);
    const Quaternion fromVector = Quaternion::FromEulerVector({30, 0, 0});
    EXPECT_NEAR(Quaternion {fromVector}.GetEulerDegrees().x, 30.0f, 1e-3f);
}
} // namespace QuaternionCases
