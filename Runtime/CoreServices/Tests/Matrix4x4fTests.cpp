/*
 * Checks Matrix4x4f and its free functions against results obtained another way: hand-computed
 * elements, a double-precision cofactor inverse and a triple-loop product. Random matrices come
 * from fixed seeds, either diagonally dominant for general inversion and products, or built from
 * translation, rotation and scale for the affine paths. Comparisons with tolerance 0 mark results
 * that must be exact, such as in-place products and the zero output of failed inversions.
 */
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Tests/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace
{
using Elements = std::map<std::pair<int, int>, float>;

// Every listed (row, column) has its value, every other element is zero.
void ExpectElements(const Matrix4x4f& m, const Elements& expected)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const auto found = expected.find({row, column});
            const float value = found == expected.end() ? 0.0f : found->second;
            EXPECT_FLOAT_EQ(m.Get(row, column), value) << "element (" << row << ", " << column << ")";
        }
    }
}

// Independent reference in double: the adjugate over the cofactors of the 3x3 minors.
double Minor3(const double a[4][4], int skipRow, int skipColumn)
{
    int rows[3], columns[3];
    // Collects the three remaining indices in ascending order: skipRow 1 gives rows {0, 2, 3}.
    for (int i = 0, r = 0, c = 0; i < 4; ++i)
    {
        if (i != skipRow)
            rows[r++] = i;
        if (i != skipColumn)
            columns[c++] = i;
    }
    auto e = [&](int r, int c) { return a[rows[r]][columns[c]]; };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0))
        + e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

struct ReferenceInverse
{
    double determinant;
    double inverse[4][4];
};

// Expands the determinant along row 0 with alternating signs, then divides the signed minors by
// it. The matrix must be invertible, since the determinant is a plain divisor.
ReferenceInverse InvertInDouble(const Matrix4x4f& m)
{
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m.Get(r, c);
    ReferenceInverse result {};
    for (int c = 0; c < 4; ++c)
        result.determinant += ((c & 1) ? -1.0 : 1.0) * a[0][c] * Minor3(a, 0, c);
    // Minor3 takes (c, r), not (r, c): the adjugate is the transpose of the cofactor matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.inverse[r][c] = (((r + c) & 1) ? -1.0 : 1.0) * Minor3(a, c, r) / result.determinant;
    return result;
}

// Random entries on a dominant diagonal: condition numbers stay small.
Matrix4x4f RandomWellConditioned(std::mt19937& random)
{
    std::uniform_real_distribution<float> entry(-1.0f, 1.0f);
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = entry(random);
    // The sign is drawn apart from the value already there, so a diagonal magnitude ends between 3
    // and 5, while the other three entries of the row sum to at most 3 in magnitude.
    for (int i = 0; i < 4; ++i)
        m.Get(i, i) += entry(random) < 0.0f ? -4.0f : 4.0f;
    return m;
}

Matrix4x4f RandomAffine(std::mt19937& random)
{
    Matrix4x4f m;
    m.SetTRS(RandomVector(random, -10.0f, 10.0f), RandomRotation(random), RandomVector(random, 0.25f, 4.0f));
    return m;
}

Matrix4x4f MultiplyByDefinition(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Starts as zeros, which the accumulation below depends on.
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out.Get(r, c) += a.Get(r, k) * b.Get(k, c);
    return out;
}
} // namespace

TEST(Matrix4x4f, ElementRowColumnIsStoredAtRowPlusFourTimesColumn)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(m[12], 7.0f);
    EXPECT_EQ(m[13], 8.0f);
    EXPECT_EQ(m[14], 9.0f);
    // Same address: Get returns a reference into the stored array, here at 1 + 4 * 3 = 13.
    EXPECT_EQ(&m.Get(1, 3), &m[13]);
    ExpectVector3Near(m.MultiplyPoint3(Vector3f(1.0f, 1.0f, 1.0f)), Vector3f(8.0f, 9.0f, 10.0f), 0.0f);
    ExpectVector3Near(m.MultiplyVector3(Vector3f(1.0f, 1.0f, 1.0f)), Vector3f(1.0f, 1.0f, 1.0f), 0.0f);
}

TEST(Matrix4x4f, ProjectionsSetExactlyTheirElements)
{
    Matrix4x4f m;
    // cot(90 / 2) = 1 goes to (1, 1) and is divided by the aspect 2 at (0, 0). Depth gives -(3 +
    // 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) = -3.
    m.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    ExpectElements(m, {{{0, 0}, 0.5f}, {{1, 1}, 1.0f}, {{2, 2}, -2.0f}, {{2, 3}, -3.0f}, {{3, 2}, -1.0f}});

    m.SetPerspectiveFromCotangent(2.0f, 1.0f, 3.0f);
    ExpectElements(m, {{{0, 0}, 2.0f}, {{1, 1}, 2.0f}, {{2, 2}, -2.0f}, {{2, 3}, -3.0f}, {{3, 2}, -1.0f}});

    m.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 2.0f);
    ExpectElements(m, {{{0, 0}, 1.0f}, {{1, 1}, 1.0f}, {{2, 2}, -1.0f}, {{2, 3}, -1.0f}, {{3, 3}, 1.0f}});

    // An off-centre box adds translation: -(4 + 0) / (4 - 0) = -1 in x, -(3 + 1) / (3 - 1) = -2 in
    // y and -(5 + 1) / (5 - 1) = -1.5 in z.
    m.SetOrtho(0.0f, 4.0f, 1.0f, 3.0f, 1.0f, 5.0f);
    ExpectElements(m,
        {{{0, 0}, 0.5f}, {{0, 3}, -1.0f}, {{1, 1}, 1.0f}, {{1, 3}, -2.0f}, {{2, 2}, -0.5f}, {{2, 3}, -1.5f},
            {{3, 3}, 1.0f}});

    // Top comes before bottom.
    m.SetFrustum(-1.0f, 3.0f, 2.0f, 0.0f, 1.0f, 3.0f);
    // Width 4 and near 1 give 2 * 1 / 4 = 0.5 at (0, 0). The off-centre terms (3 - 1) / 4 = 0.5
    // and (2 + 0) / 2 = 1 sit in column 2, so they scale with depth.
    ExpectElements(m,
        {{{0, 0}, 0.5f}, {{0, 2}, 0.5f}, {{1, 1}, 1.0f}, {{1, 2}, 1.0f}, {{2, 2}, -2.0f}, {{2, 3}, -3.0f},
            {{3, 2}, -1.0f}});
}

TEST(Matrix4x4f, PerspectiveMapsNearAndFarPlanesToClipDepthLimits)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    // The view looks down -z, so the near plane 0.3 lies at z = -0.3 and maps to depth -1, and the
    // far plane maps to 1. w becomes -z, which is positive in front of the viewer.
    for (const auto& [z, ndc] : {std::pair {-0.3f, -1.0f}, std::pair {-1000.0f, 1.0f}})
    {
        const Vector4f clip = m.MultiplyVector4(Vector4f(0.0f, 0.0f, z, 1.0f));
        EXPECT_FLOAT_EQ(clip.w, -z);
        EXPECT_NEAR(clip.z / clip.w, ndc, 1e-5f);
    }
}

TEST(Matrix4x4f, InverseAndDeterminantAgreeWithDoubleReferenceOnRandomMatrices)
{
    std::mt19937 random(1234);
    for (int trial = 0; trial < 200; ++trial)
    {
        const Matrix4x4f m = RandomWellConditioned(random);
        const ReferenceInverse reference = InvertInDouble(m);

        // Relative tolerance, because determinants with diagonals of magnitude 3 to 5 may run into
        // the hundreds; the small inverse elements take an absolute one.
        EXPECT_NEAR(m.GetDeterminant(), reference.determinant, 1e-6 * std::fabs(reference.determinant));

        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrixGeneral(m, inverse));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(inverse.Get(r, c), reference.inverse[r][c], 2e-6) << "trial " << trial;
    }
}

TEST(Matrix4x4f, AffineInverseAgreesWithGeneralInverse)
{
    std::mt19937 random(99);
    for (int trial = 0; trial < 100; ++trial)
    {
        const Matrix4x4f m = RandomAffine(random);
        Matrix4x4f general, affine, product;
        ASSERT_TRUE(InvertMatrixGeneral(m, general));
        ASSERT_TRUE(InvertMatrixAffine(m, affine));
        EXPECT_TRUE(CompareApproximatelyMatrix(affine, general, 1e-4f)) << "trial " << trial;
        // The product with m also catches an error that both inverses might share.
        MultiplyMatrices4x4(m, affine, product);
        EXPECT_TRUE(CompareApproximatelyMatrix(product, Matrix4x4f::identity, 1e-4f)) << "trial " << trial;
    }
}

TEST(Matrix4x4f, GeneralInverseNeedsPivotingForAZeroLeadingElement)
{
    // A permutation with a zero at (0, 0): without row swaps the first step divides by zero.
    Matrix4x4f m;
    m.Get(0, 1) = 1.0f;
    m.Get(1, 0) = 2.0f;
    m.Get(2, 3) = 4.0f;
    m.Get(3, 2) = 0.5f;
    Matrix4x4f inverse, product;
    ASSERT_TRUE(InvertMatrixGeneral(m, inverse));
    MultiplyMatrices4x4(m, inverse, product);
    // Tolerance 0 works because the non-zero entries are powers of two, whose reciprocals and
    // products are exact floats.
    EXPECT_TRUE(CompareApproximatelyMatrix(product, Matrix4x4f::identity, 0.0f));
}

TEST(Matrix4x4f, SingularMatricesFailWithAllZeroOutput)
{
    Matrix4x4f flat;
    flat.SetScale(Vector3f(1.0f, 0.0f, 2.0f));
    flat.Get(0, 3) = 5.0f;
    Matrix4x4f duplicateRows = Matrix4x4f::identity;
    // Row 1 becomes (1, 0, 0, 0), a copy of row 0.
    duplicateRows.Get(1, 0) = 1.0f;
    duplicateRows.Get(1, 1) = 0.0f;

    Matrix4x4f zero;
    for (const Matrix4x4f& singular : {flat, duplicateRows})
    {
        // Starts as identity so that an output left untouched would fail the zero check.
        Matrix4x4f out = Matrix4x4f::identity;
        EXPECT_FALSE(InvertMatrixGeneral(singular, out));
        EXPECT_TRUE(CompareApproximatelyMatrix(out, zero, 0.0f));
    }
    Matrix4x4f out = Matrix4x4f::identity;
    EXPECT_FALSE(InvertMatrixAffine(flat, out));
    EXPECT_TRUE(CompareApproximatelyMatrix(out, zero, 0.0f));
}

TEST(Matrix4x4f, DeterminantFormsProductsInDouble)
{
    // 4097 * 4097 - 4096 * 4098 = 1, but 4097^2 is not a float: single precision gives 0.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = 4097.0f;
    m.Get(0, 1) = 4096.0f;
    m.Get(1, 0) = 4098.0f;
    m.Get(1, 1) = 4097.0f;
    EXPECT_EQ(m.GetDeterminant(), 1.0f);
    EXPECT_EQ(Determinant4x4(m), 1.0f);
}

TEST(Matrix4x4f, ProductsMatchTheDefinition)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial)
    {
        const Matrix4x4f a = RandomWellConditioned(random);
        const Matrix4x4f b = RandomWellConditioned(random);
        Matrix4x4f product;
        MultiplyMatrices4x4(a, b, product);
        EXPECT_TRUE(CompareApproximatelyMatrix(product, MultiplyByDefinition(a, b), 1e-5f));

        // The left operand is also the destination, so elements still needed must not be
        // overwritten early; the result has to equal the separate-output product exactly.
        Matrix4x4f inPlace = a;
        inPlace *= b;
        EXPECT_TRUE(CompareApproximatelyMatrix(inPlace, product, 0.0f));

        const Matrix4x4f affineA = RandomAffine(random);
        const Matrix4x4f affineB = RandomAffine(random);
        Matrix4x4f affine;
        MultiplyAffine(affineA, affineB, affine);
        // Looser than above, since translations up to 10 get scaled by up to 4 and rounding grows
        // with them.
        EXPECT_TRUE(CompareApproximatelyMatrix(affine, MultiplyByDefinition(affineA, affineB), 1e-4f));
        EXPECT_EQ(affine.GetRow(3), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

TEST(Matrix4x4f, MultiplyAffineIgnoresTheLastRows)
{
    Matrix4x4f a = Matrix4x4f::identity;
    Matrix4x4f b = Matrix4x4f::identity;
    // A full product would hold 9 at (3, 0) and 9 * 2 + 1 * 5 = 23 at (3, 3); the affine one gives
    // (0, 0, 0, 1) as the last row instead.
    a.Get(3, 0) = 9.0f;
    b.Get(3, 3) = 5.0f;
    b.Get(0, 3) = 2.0f;
    Matrix4x4f out;
    MultiplyAffine(a, b, out);
    Matrix4x4f expected;
    expected.SetTranslate(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(CompareApproximatelyMatrix(out, expected, 0.0f));
}

TEST(Matrix4x4f, TranslateAndScaleComposeOnTheRight)
{
    std::mt19937 random(3);
    const Matrix4x4f m = RandomAffine(random);
    const Vector3f t(1.0f, -2.0f, 3.0f);
    const Vector3f s(2.0f, 3.0f, 0.5f);

    Matrix4x4f translation, scale;
    translation.SetTranslate(t);
    scale.SetScale(s);

    // Multiplying on the right means the new translation acts before m, in m's local space.
    Matrix4x4f translated = m;
    translated.Translate(t);
    EXPECT_TRUE(CompareApproximatelyMatrix(translated, MultiplyByDefinition(m, translation), 1e-5f));
    Matrix4x4f scaled = m;
    scaled.Scale(s);
    EXPECT_TRUE(CompareApproximatelyMatrix(scaled, MultiplyByDefinition(m, scale), 1e-5f));
}

TEST(Matrix4x4f, AxesFillRowsOrColumns)
{
    const Vector3f a(1, 2, 3), b(4, 5, 6), c(7, 8, 9), p(10, 11, 12);
    Matrix4x4f rows, columns, positioned;
    rows.SetRowsFromAxes(a, b, c);
    columns.SetColumnsFromAxes(a, b, c);
    positioned.SetPositionAndAxes(p, a, b, c);
    Matrix4x4f transposed = columns;
    transposed.Transpose();
    EXPECT_TRUE(CompareApproximatelyMatrix(rows, transposed, 0.0f));
    EXPECT_EQ(columns.GetAxisY(), b);
    EXPECT_EQ(positioned.GetPosition(), p);
    EXPECT_EQ(positioned.GetRow(3), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Matrix4x4f, Matrix3x3ConversionsKeepTheUpperLeftPart)
{
    std::mt19937 random(5);
    // A full random matrix has values in the last row and column, which the round trip must
    // replace with those of the identity.
    const Matrix4x4f m = RandomWellConditioned(random);
    const Matrix3x3f part(m);
    const Matrix4x4f embedded(part);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            const float expected = (r < 3 && c < 3) ? m.Get(r, c) : (r == c ? 1.0f : 0.0f);
            EXPECT_EQ(embedded.Get(r, c), expected);
        }
    }
}

// The class follows the lengths of the axes: rotation, translation and the mirrored -2 do not
// change it. Deviations of 0.000005 count as no scale at tolerance 0.00001, and a zero scale
// counts as non-uniform although its factors are equal.
TEST(Matrix4x4f, ClassifyMatrixScale)
{
    struct Case
    {
        Vector3f scale;
        int expected;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, kMatrixNoScale},
        {{1.000005f, 0.999995f, 1.0f}, kMatrixNoScale},
        {{2.0f, 2.0f, 2.0f}, kMatrixUniformScale},
        {{-2.0f, 2.0f, 2.0f}, kMatrixUniformScale},
        {{1.0f, 2.0f, 1.0f}, kMatrixNonUniformScale},
        {{0.0f, 0.0f, 0.0f}, kMatrixNonUniformScale},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(1.0f, 2.0f, 3.0f), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), c.scale);
        EXPECT_EQ(ClassifyMatrixScale(m, 0.00001f), c.expected)
            << "scale " << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
    }
}

TEST(Matrix4x4f, TransformArraysHonourByteStrides)
{
    struct Vertex
    {
        Vector3f position;
        float padding;
    };
    Matrix4x4f m;
    // A quarter turn about z and scale 2 take (1, 0, 0) to (0, 2, 0); as a point it also moves by
    // (1, 2, 3) to (1, 4, 3).
    m.SetTRS(
        Vector3f(1.0f, 2.0f, 3.0f), AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f), Vector3f(2.0f, 2.0f, 2.0f));
    const Vertex in[3] = {{{1, 0, 0}, -1.0f}, {{0, 1, 0}, -2.0f}, {{0, 0, 1}, -3.0f}};

    Vertex points[3] = {};
    TransformPointArray(m, in, sizeof(Vertex), points, sizeof(Vertex), 3);
    Vector3f directions[3];
    TransformDirectionArray(m, in, sizeof(Vertex), directions, sizeof(Vector3f), 3);
    const Vector3f packed[3] = {in[0].position, in[1].position, in[2].position};
    Vector3f vectors[3];
    TransformVectorArray(m, packed, vectors, 3);

    const Vector3f expectedDirections[3] = {{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}};
    for (int i = 0; i < 3; ++i)
    {
        ExpectVector3Near(points[i].position, expectedDirections[i] + Vector3f(1.0f, 2.0f, 3.0f), 1e-5f);
        // The input paddings are negative, so a 0 shows that the point writes left the padding
        // behind the three floats alone.
        EXPECT_EQ(points[i].padding, 0.0f);
        ExpectVector3Near(directions[i], expectedDirections[i], 1e-5f);
        ExpectVector3Near(vectors[i], expectedDirections[i], 1e-5f);
    }
}

// Squaring 1e30 overflows a float and squaring 1e-20 nearly vanishes, so a plain length is no use
// for either. The huge vector still gets its direction, while tiny and zero ones fall back to (0,
// 1, 0) with reciprocal length 0. Components of 0.00001 beside 1 must come back as 0, which the
// tolerance 1e-6 can tell apart.
TEST(Matrix4x4f, NormalizeRobust)
{
    struct Case
    {
        Vector3f in;
        Vector3f expected;
        float reciprocalLength;
    };
    const Case cases[] = {
        {{1e30f, 1e30f, 0.0f}, {0.70710677f, 0.70710677f, 0.0f}, 0.70710677f / 1e30f},
        {{0.0f, -3.0f, 4.0f}, {0.0f, -0.6f, 0.8f}, 0.2f},
        {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.5f},
        {{1e-20f, 1e-20f, 1e-20f}, {0.0f, 1.0f, 0.0f}, 0.0f},
        {{0.00001f, -0.00001f, 1.0f}, {0.0f, 0.0f, 1.0f}, 1.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        // No expected reciprocal is negative, so -1 exposes an output that was not written.
        float reciprocal = -1.0f;
        const Vector3f result = NormalizeRobust(c.in, reciprocal);
        ExpectVector3Near(result, c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(reciprocal, c.reciprocalLength);
    }
}
