/*
 * Pins down the arithmetic of the script vector and matrix types, including the places where it
 * differs from plain float maths: approximate equality, NaN, very short vectors and indexes out of
 * range. Inputs are small numbers whose results can be checked by hand. Boxed values stand for the
 * object argument that scripts pass to Equals. The matrix tests rely on the column-major layout
 * that the first of them establishes.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace VectorCases
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;
using RadirEngine::Vector4;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Vectors, EqualityOperatorsTestTheSquaredDistance)
{
    EXPECT_EQ(std::bit_cast<float>(0x2EDBE6FEu), 9.9999994e-11f);
    // The squared distances of the first two rows are about 1e-12 and 4e-10, and the limit lies
    // between them. With NaN every comparison is false, so both operators answer false and neither
    // can be written as the negation of the other.
    const struct
    {
        Vector3 a;
        Vector3 b;
        bool equal;
        bool unequal;
    } cases[] = {
        {{0, 0, 0}, {0.000001f, 0, 0}, true, false},
        {{0, 0, 0}, {0.00002f, 0, 0}, false, true},
        {{1, 2, 3}, {1, 2, 3}, true, false},
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Vector3::op_Equality(c.a, c.b), c.equal) << c.a.x << " vs " << c.b.x;
        EXPECT_EQ(Vector3::op_Inequality(c.a, c.b), c.unequal) << c.a.x << " vs " << c.b.x;
        // The rows that differ do so in x alone, so the same expectations hold when z is dropped
        // or a zero w is added.
        EXPECT_EQ(Vector2::op_Equality({c.a.x, c.a.y}, {c.b.x, c.b.y}), c.equal);
        EXPECT_EQ(Vector4::op_Equality({c.a.x, c.a.y, c.a.z, 0}, {c.b.x, c.b.y, c.b.z, 0}), c.equal);
    }
}

TEST(Vectors, ObjectEqualityIsExactAndTypeStrict)
{
    Vector2 zero {0, 0};
    // The same pair is unequal here and equal for the operator on the next line: Equals has no
    // tolerance.
    EXPECT_FALSE(zero.Equals(managed::Box(Vector2 {0.000001f, 0})));
    EXPECT_TRUE(Vector2::op_Equality(zero, {0.000001f, 0}));
    EXPECT_TRUE(zero.Equals(managed::Box(Vector2 {0, 0})));
    // The components are zero as well, but the boxed class is another one, and that alone decides.
    EXPECT_FALSE(zero.Equals(managed::Box(Vector3 {0, 0, 0})));
    EXPECT_FALSE(zero.Equals(nullptr));
    Vector3 nan {kNaN, 1, 2};
    EXPECT_TRUE(nan.Equals(managed::Box(Vector3 {kNaN, 1, 2}))) << "NaN equals NaN for Equals";
    Vector4 v4 {1, 2, 3, 4};
    EXPECT_TRUE(v4.Equals(managed::Box(Vector4 {1, 2, 3, 4})));
}

TEST(Vectors, HashesCombineTheFloatBitsWithArithmeticShifts)
{
    const auto bits = [](float f) { return std::bit_cast<int32_t>(f); };
    Vector3 v {-1.5f, 2.0f, -3.0f};
    // The components are combined as integers: y is shifted left by 2 and z right by 2 before the
    // exclusive or. An unsigned right shift would give another hash for a negative z.
    EXPECT_EQ(v.GetHashCode(), bits(-1.5f) ^ (bits(2.0f) << 2) ^ (bits(-3.0f) >> 2));
    EXPECT_LT(bits(-3.0f) >> 2, 0) << "the right shift keeps the sign";
    Vector4 w {1, -2, -3, -4};
    // The fourth component is shifted right by 1, unlike the third, so swapping z and w changes
    // the hash here.
    EXPECT_EQ(w.GetHashCode(), bits(1) ^ (bits(-2) << 2) ^ (bits(-3) >> 2) ^ (bits(-4) >> 1));
    Vector2 u {7, -8};
    EXPECT_EQ(u.GetHashCode(), bits(7) ^ (bits(-8) << 2));
}

TEST(Vectors, NormalisationSnapsShortVectorsToZero)
{
    // A length of 0.000005 gives the zero vector, while 0.00002 is scaled up to length 1, so the
    // cut-off lies between the two.
    EXPECT_TRUE(Vector3::op_Equality(Vector3 {0.000005f, 0, 0}.GetUnitVector(), {0, 0, 0}));
    const Vector3 unit = Vector3 {0.00002f, 0, 0}.GetUnitVector();
    EXPECT_EQ(unit.x, 1.0f);
    // A NaN length does not pass the test for being long enough, so the result is zero and the NaN
    // does not spread.
    const Vector3 nan = Vector3::UnitVectorOf({kNaN, 0, 0});
    EXPECT_EQ(nan.x, 0.0f);
    Vector2 v {3, 4};
    // This one changes the vector in place. The length is 5, so 3 and 4 become 0.6 and 0.8.
    v.MakeUnit();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(Vectors, AnglesProjectionInterpolationAndConversions)
{
    EXPECT_EQ(Vector3::AngleBetween({1, 0, 0}, {1, 0, 0}), 0.0f);
    // A zero vector has no direction. It normalises to zero, the dot product is 0, and the arc
    // cosine of that is 90 degrees.
    EXPECT_EQ(Vector3::AngleBetween({0, 0, 0}, {1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::AngleBetween({1, 0}, {0, 1}), 90.0f);
    // Projecting onto a zero axis would divide by its squared length of 0, so the answer has to be
    // zero by a separate rule.
    const Vector3 projected = Vector3::ProjectOnto({3, 4, 5}, {0, 0, 0});
    EXPECT_TRUE(projected.x == 0 && projected.y == 0 && projected.z == 0);
    // The dot product is 8 and the squared axis length 4, so the axis is scaled by 2 and y becomes
    // 4.
    const Vector3 onAxis = Vector3::ProjectOnto({3, 4, 5}, {0, 2, 0});
    EXPECT_EQ(onAxis.y, 4.0f);
    // The factor 1.5 is limited to 1 and gives the end point. The unclamped version below goes
    // past it: 6 * 1.5 = 9.
    const Vector2 clamped = Vector2::Interpolate({0, 0}, {2, 4}, 1.5f);
    EXPECT_TRUE(clamped.x == 2 && clamped.y == 4);
    EXPECT_EQ(Vector3::InterpolateUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f).z, 9.0f);
    const Vector3 widened = Vector2::ToVector3({1, 2});
    EXPECT_TRUE(widened.x == 1 && widened.y == 2 && widened.z == 0);
    EXPECT_EQ(Vector2::FromVector3({5, 6, 7}).y, 6.0f);
    EXPECT_EQ(Vector3::DistanceBetween({0, 0, 0}, {0, 3, 4}), 5.0f);
    EXPECT_TRUE(std::isinf(Vector3::op_Division({1, 0, 0}, 0.0f).x)) << "no test for zero";
}

// Every element accessor refuses an index outside its range and leaves the value alone.
TEST(Vectors, ElementIndexesOutsideTheRangeRaiseAndChangeNothing)
{
    Vector2 v2 {1, 2};
    Vector3 v3 {1, 2, 3};
    Vector4 v4 {1, 2, 3, 4};
    RadirEngine::Matrix4x4 m {};
    // The indexes are those just past the end or just below zero. For the matrix, row 0 of column
    // 4 is 0 + 4 * 4 = 16, one past the last element.
    const std::function<void()> calls[] = {
        [&] { v2.get_Item(2); },
        [&] { v2.set_Item(-1, 9); },
        [&] { v3.get_Item(3); },
        [&] { v3.set_Item(3, 9); },
        [&] { v4.get_Item(4); },
        [&] { v4.set_Item(-1, 9); },
        [&] { m.GetElement(16); },
        [&] { m.GetElementAt(0, 4); },
        [&] { m.GetColumn(4); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(ScriptApiTests::CatchManaged(call).className, "System.IndexOutOfRangeException");
    EXPECT_TRUE(v2.x == 1 && v2.y == 2);
    EXPECT_TRUE(v3.x == 1 && v3.y == 2 && v3.z == 3);
    EXPECT_TRUE(v4.x == 1 && v4.w == 4);
    v3.set_Item(2, 7);
    EXPECT_EQ(v3.get_Item(2), 7.0f);
}

TEST(Matrix4x4, StorageIsColumnMajorAndOnlyTheCombinedIndexIsTested)
{
    RadirEngine::Matrix4x4 m {};
    float* elements = &m.m00;
    // Each element holds its own storage index, so a value read back tells which place it came
    // from.
    for (int i = 0; i < 16; ++i)
        elements[i] = float(i);
    EXPECT_EQ(m.GetElementAt(1, 0), 1.0f) << "m10";
    EXPECT_EQ(m.GetElementAt(0, 1), 4.0f) << "m01";
    // The index is row + column * 4, so row 5 of column 0 reads the same element as row 1 of
    // column 1.
    EXPECT_EQ(m.GetElementAt(5, 0), 5.0f) << "row 5 passes: index 5 is in range";
    // Column 2 starts at index 8, so its y is element 9.
    EXPECT_EQ(m.GetColumn(2).y, 9.0f);
    EXPECT_EQ(m.m01, 4.0f);
}

TEST(Matrix4x4, PointTransformsAndProduct)
{
    RadirEngine::Matrix4x4 diagonal {};
    diagonal.m00 = diagonal.m11 = diagonal.m22 = 1.0f;
    // The bottom right element makes w equal to 2, and MultiplyPoint divides by it: (1, 2, 3)
    // becomes (0.5, 1, 1.5). The 3x4 version leaves the division out.
    diagonal.m33 = 2.0f;
    const Vector3 projected = diagonal.MultiplyPoint({1, 2, 3});
    EXPECT_TRUE(projected.x == 0.5f && projected.y == 1.0f && projected.z == 1.5f);
    const Vector3 affine = diagonal.MultiplyPoint3x4({1, 2, 3});
    EXPECT_TRUE(affine.x == 1 && affine.y == 2 && affine.z == 3);

    RadirEngine::Matrix4x4 translate {};
    translate.m00 = translate.m11 = translate.m22 = translate.m33 = 1.0f;
    // Row 0 of the last column is the x translation, so a point at x = 1 moves to 11.
    translate.m03 = 10.0f;
    EXPECT_EQ(translate.MultiplyPoint3x4({1, 2, 3}).x, 11.0f);
    EXPECT_EQ(translate.MultiplyVector({1, 2, 3}).x, 1.0f) << "vectors ignore the translation";
    const RadirEngine::Matrix4x4 twice = RadirEngine::Matrix4x4::Multiply(translate, translate);
    EXPECT_EQ(twice.m03, 20.0f);
    // The scale in the bottom right does not reach row 0: 1 * 10 + 0 * 1 = 10.
    EXPECT_EQ(RadirEngine::Matrix4x4::Multiply(diagonal, translate).m03, 10.0f);
    RadirEngine::Matrix4x4 rowColumn {};
    rowColumn.m01 = 1.0f; // lhs row 0 takes rhs row 1
    RadirEngine::Matrix4x4 source {};
    // Row 0 of the product takes row 1 of the source, so the 5 lands in m02. With the operands
    // swapped that element would be 0, which fixes the order of multiplication.
    source.m12 = 5.0f;
    EXPECT_EQ(RadirEngine::Matrix4x4::Multiply(rowColumn, source).m02, 5.0f);

    EXPECT_TRUE(translate.Equals(managed::Box(translate)));
    // A boxed value of another class and a null are both unequal, and neither raises.
    EXPECT_FALSE(translate.Equals(managed::Box(Vector4 {1, 0, 0, 0})));
    EXPECT_FALSE(translate.Equals(nullptr));
}
} // namespace VectorCases
