#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Rotation about one axis as a matrix, built without quaternions.
Matrix3x3f AxisMatrix(int axis, float radians)
{
    Matrix3x3f m;
    m.SetIdentity();
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m.Get(a, a) = std::cos(radians);
    m.Get(b, b) = std::cos(radians);
    m.Get(b, a) = std::sin(radians);
    m.Get(a, b) = -std::sin(radians);
    return m;
}

// The axes in the order their rotations apply to a vector, per rotation order.
constexpr int kApplied[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

Matrix3x3f EulerMatrixByDefinition(const Vector3f& angles, int order)
{
    const int* axes = kApplied[order];
    Matrix3x3f m = AxisMatrix(axes[2], angles[axes[2]]);
    m *= AxisMatrix(axes[1], angles[axes[1]]);
    m *= AxisMatrix(axes[0], angles[axes[0]]);
    return m;
}

void ExpectMatricesNear(const Matrix3x3f& a, const Matrix3x3f& b, float tolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

void ExpectAnglesInRange(const Vector3f& angles)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(angles[i], -0.0001f);
        EXPECT_LE(angles[i], 2.0f * kPI - 0.0001f);
    }
}
} // namespace

TEST(Quaternionf, EulerRoundTripInDefaultOrderWrapsNegativeAngles)
{
    const Vector3f angles = QuaternionToEuler(EulerToQuaternion(Vector3f(0.3f, -1.1f, 0.7f), kOrderZXY), kOrderZXY);
    ExpectVector3Near(angles, Vector3f(0.3f, 5.1831853f, 0.7f), 2e-6f);
}

TEST(Quaternionf, EulerToQuaternionFollowsEachOrdersProduct)
{
    std::mt19937 random(21);
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            const Vector3f angles = RandomVector(random, -3.0f, 3.0f);
            Matrix3x3f fromQuaternion;
            QuaternionToMatrix3x3(EulerToQuaternion(angles, order), fromQuaternion);
            ExpectMatricesNear(fromQuaternion, EulerMatrixByDefinition(angles, order), 1e-5f);
        }
    }
}

TEST(Quaternionf, QuaternionToEulerRecoversTheRotationInEveryOrder)
{
    std::mt19937 random(22);
    std::uniform_real_distribution<float> middle(-1.5f, 1.5f);
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        const int middleAxis = kApplied[order][1];
        for (int trial = 0; trial < 50; ++trial)
        {
            Vector3f angles = RandomVector(random, -3.0f, 3.0f);
            angles[middleAxis] = middle(random);
            const Quaternionf q = EulerToQuaternion(angles, order);
            const Vector3f recovered = QuaternionToEuler(q, order);
            ExpectAnglesInRange(recovered);
            ExpectSameRotation(EulerToQuaternion(recovered, order), q, 1e-5f);
            // Away from gimbal lock the triple is unique up to whole turns.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(std::remainder(recovered[axis] - angles[axis], 2.0f * kPI), 0.0f, 1e-4f)
                    << "order " << order << " axis " << axis;
        }
    }
}

TEST(Quaternionf, GimbalLockZeroesTheFirstAppliedAngle)
{
    // A quarter turn about x in the default order.
    const Vector3f quarterX = QuaternionToEuler(AxisAngleToQuaternion(Vector3f::xAxis, kPI * 0.5f), kOrderZXY);
    EXPECT_EQ(quarterX.z, 0.0f);
    EXPECT_NEAR(quarterX.x, kPI * 0.5f, 1e-3f);

    std::mt19937 random(23);
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        const int first = kApplied[order][0];
        const int middleAxis = kApplied[order][1];
        for (const float middle : {kPI * 0.5f, -kPI * 0.5f})
        {
            Vector3f angles = RandomVector(random, -3.0f, 3.0f);
            angles[middleAxis] = middle;
            const Quaternionf q = EulerToQuaternion(angles, order);
            const Vector3f recovered = QuaternionToEuler(q, order);
            EXPECT_EQ(recovered[first], 0.0f) << "order " << order;
            ExpectAnglesInRange(recovered);
            ExpectSameRotation(EulerToQuaternion(recovered, order), q, 1e-5f);
        }
    }
}

TEST(Quaternionf, EulerToMatrixUsesTheDefaultOrder)
{
    const Vector3f angles(0.4f, -0.2f, 1.3f);
    ExpectMatricesNear(EulerToMatrix(angles), EulerMatrixByDefinition(angles, kOrderZXY), 1e-6f);
}

TEST(Quaternionf, MatrixRoundTripCoversEveryBranch)
{
    // Half turns have a trace of -1 and pick each largest diagonal element in turn.
    const Quaternionf cases[] = {
        Quaternionf::identity,
        Quaternionf(1, 0, 0, 0),
        Quaternionf(0, 1, 0, 0),
        Quaternionf(0, 0, 1, 0),
        Normalize(Quaternionf(1, 1, 0, 0.01f)),
        Normalize(Quaternionf(0.2f, -0.5f, 0.7f, 0.1f)),
        Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)),
    };
    for (const Quaternionf& q : cases)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        ExpectSameRotation(MatrixToQuaternion(m), q, 1e-6f);
    }
}

TEST(Quaternionf, RotatesVectorsAsItsMatrix)
{
    std::mt19937 random(24);
    for (int trial = 0; trial < 20; ++trial)
    {
        const Quaternionf q = RandomRotation(random);
        const Vector3f v = RandomVector(random, -5.0f, 5.0f);
        Matrix4x4f m;
        QuaternionToMatrix4x4(q, m);
        ExpectVector3Near(RotateVectorByQuat(q, v), m.MultiplyVector3(v), 1e-5f);
    }
    ExpectVector3Near(RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f), Vector3f::xAxis),
        Vector3f::yAxis, 1e-6f);
}

TEST(Quaternionf, TRInverseUndoesTR)
{
    std::mt19937 random(25);
    const Vector3f p(1.0f, -4.0f, 2.5f);
    const Quaternionf q = RandomRotation(random);
    Matrix4x4f tr, inverse, product;
    tr.SetTR(p, q);
    inverse.SetTRInverse(p, q);
    MultiplyMatrices4x4(inverse, tr, product);
    EXPECT_TRUE(CompareApproximatelyMatrix(product, Matrix4x4f::identity, 1e-5f));

    Matrix4x4f trs;
    trs.SetTRS(p, q, Vector3f(2.0f, 3.0f, 4.0f));
    ExpectVector3Near(
        trs.MultiplyPoint3(Vector3f(0.0f, 0.0f, 1.0f)), p + RotateVectorByQuat(q, Vector3f(0, 0, 4)), 1e-5f);
}

TEST(Quaternionf, SlerpInterpolatesAlongTheShorterArc)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = AxisAngleToQuaternion(Vector3f::yAxis, 2.0f);

    // Far apart (d = cos 1 < 0.95): the true arc.
    ExpectSameRotation(Slerp(a, b, 0.25f), AxisAngleToQuaternion(Vector3f::yAxis, 0.5f), 1e-6f);
    ExpectSameRotation(Slerp(a, b, 0.0f), a, 1e-6f);
    ExpectSameRotation(Slerp(a, b, 1.0f), b, 1e-6f);
    // -b is the same rotation; the result must not take the long way round.
    ExpectSameRotation(Slerp(a, -b, 0.25f), AxisAngleToQuaternion(Vector3f::yAxis, 0.5f), 1e-6f);
}

TEST(Quaternionf, SlerpOfCloseQuaternionsIsTheNormalisedLine)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = AxisAngleToQuaternion(Vector3f::xAxis, 2.0f * std::acos(0.99f));
    ASSERT_NEAR(Dot(a, b), 0.99f, 1e-6f);
    const Quaternionf linear = Normalize(a + (b - a) * 0.3f);
    const Quaternionf result = Slerp(a, b, 0.3f);
    EXPECT_EQ(result, linear);
}

TEST(Quaternionf, LookRotationOnAxisAlignedDirections)
{
    struct Case
    {
        Vector3f forward, up, x, y;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -5, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 2}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        ASSERT_TRUE(LookRotationToMatrix(c.forward, c.up, m));
        ExpectVector3Near(m.GetColumn(0), c.x, 1e-6f);
        ExpectVector3Near(m.GetColumn(1), c.y, 1e-6f);
        ExpectVector3Near(m.GetColumn(2), Normalize(c.forward), 1e-6f);

        Quaternionf q;
        ASSERT_TRUE(LookRotationToQuaternion(c.forward, c.up, q));
        ExpectVector3Near(RotateVectorByQuat(q, Vector3f::zAxis), Normalize(c.forward), 1e-6f);
    }
}

TEST(Quaternionf, DegenerateLookRotationsFailAndLeaveTheQuaternion)
{
    const Quaternionf untouched(0.5f, 0.5f, 0.5f, 0.5f);
    const Vector3f degenerate[][2] = {
        {{0, 1, 0}, {0, 1, 0}},
        {{0, -2, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 0, 0}},
        {{NAN, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : degenerate)
    {
        Quaternionf q = untouched;
        EXPECT_FALSE(LookRotationToQuaternion(c[0], c[1], q));
        EXPECT_EQ(q, untouched);
        Matrix3x3f m;
        EXPECT_FALSE(LookRotationToMatrix(c[0], c[1], m));
    }
}
