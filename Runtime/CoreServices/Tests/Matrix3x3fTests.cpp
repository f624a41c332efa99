/*
 * Checks that SetFromToRotation builds proper rotations, also for equal and opposite vectors, and
 * that Invert and InvertTranspose agree and a singular matrix is reported. ExpectOrthonormal
 * supplies the rotation check for both fixed and seeded random direction pairs.
 */
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
void ExpectOrthonormal(const Matrix3x3f& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(Dot(m.GetColumn(i), m.GetColumn(j)), i == j ? 1.0f : 0.0f, 1e-5f);
    // Orthonormal columns could still form a mirror; the triple product is +1 for a rotation and
    // -1 for a reflection.
    EXPECT_NEAR(Dot(Cross(m.GetColumn(0), m.GetColumn(1)), m.GetColumn(2)), 1.0f, 1e-5f);
}
} // namespace

// Opposite vectors leave the turning axis open, since any perpendicular one works. The diagonals
// pin the choice: (1, -1, -1) is a half turn about x, used for z and y, and (-1, 1, -1) is one
// about y, used for x.
TEST(Matrix3x3f, FromToRotationOfOppositeAxesIsAHalfTurn)
{
    struct Case
    {
        Vector3f from, to, diagonal;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, -1}, {1, -1, -1}},
        {{1, 0, 0}, {-1, 0, 0}, {-1, 1, -1}},
        {{0, 1, 0}, {0, -1, 0}, {1, -1, -1}},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        Matrix3x3f expected;
        expected.SetScale(c.diagonal);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
    }
}

TEST(Matrix3x3f, FromToRotationTakesFromOntoTo)
{
    std::mt19937 random(11);
    const Vector3f fixed[][2] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {1, 0, 0}},
        {{0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}},
        {{0, 0.6f, 0.8f}, {0, -0.6f, -0.8f}},
    };
    for (const auto& pair : fixed)
    {
        Matrix3x3f m;
        m.SetFromToRotation(pair[0], pair[1]);
        ExpectVector3Near(m.MultiplyVector3(pair[0]), pair[1], 1e-5f);
        ExpectOrthonormal(m);
    }
    for (int trial = 0; trial < 100; ++trial)
    {
        const Vector3f from = Normalize(RandomVector(random, -1.0f, 1.0f));
        const Vector3f to = Normalize(RandomVector(random, -1.0f, 1.0f));
        Matrix3x3f m;
        m.SetFromToRotation(from, to);
        ExpectVector3Near(m.MultiplyVector3(from), to, 1e-5f);
        ExpectOrthonormal(m);
    }
}

TEST(Matrix3x3f, InvertAndInvertTranspose)
{
    Matrix3x3f m;
    // The determinant is 1 * (2 * 3 - 1 * 1) = 5, so the inverse exists.
    m.SetAxes(Vector3f(2, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 3));
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product[i], Matrix3x3f::identity[i], 1e-6f);

    Matrix3x3f inverseTranspose = m;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(inverseTranspose.Get(r, c), inverse.Get(c, r));

    // A zero scale makes the determinant 0. Invert works in place, so on failure the zeros replace
    // the original matrix.
    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(singular[i], 0.0f);
}
