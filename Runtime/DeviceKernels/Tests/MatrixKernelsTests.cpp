/*
 * Compares the 4x4 matrix kernels with scalar references on pseudo-random column-major matrices.
 * One reference repeats the fused order of operations and must match exactly; a second, in double
 * precision, bounds the error of that order itself. Further tests cover identities, outputs that
 * alias inputs, transposition and the array forms, including an element count of zero. The
 * generators have fixed seeds, so a failure repeats on the next run.
 */
#include "Runtime/DeviceKernels/MatrixKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

namespace
{
using Matrix = std::array<float, 16>;

Matrix RandomMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<float> values(-4.0f, 4.0f);
    Matrix m;
    for (float& v : m)
        v = values(random);
    return m;
}

Matrix Identity()
{
    Matrix m {};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// The product with the kernels' rounding: per column a.col0 * b(0,j), then three fused adds.
Matrix FusedProduct(const Matrix& a, const Matrix& b)
{
    Matrix out;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            // The first term is a plain rounded product and the other three are fused onto it in
            // the order k = 1, 2, 3. Another order can change the last bit and fail the exact
            // comparisons.
            float sum = a[row] * b[4 * column];
            for (int k = 1; k < 4; ++k)
                sum = std::fma(a[4 * k + row], b[4 * column + k], sum);
            out[4 * column + row] = sum;
        }
    }
    return out;
}

// Each element within a few float ulps of the double-precision product (measured against the
// size of the summed terms, so cancellation does not count against the kernel).
void ExpectNearDoubleProduct(const Matrix& a, const Matrix& b, const Matrix& out)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            double exact = 0.0, magnitude = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                const double term = double(a[4 * k + row]) * double(b[4 * column + k]);
                exact += term;
                magnitude += std::fabs(term);
            }
            // Scaled by the sum of absolute terms: terms 8, -8, 1 and 0 give 1 exactly but a
            // magnitude of 17, so the allowance is 68 epsilons rather than 4.
            const double tolerance = 4.0 * magnitude * double(std::numeric_limits<float>::epsilon());
            EXPECT_NEAR(out[4 * column + row], exact, tolerance) << "row " << row << " column " << column;
        }
    }
}

TEST(MatrixKernels, MultiplyMatchesTheFusedOrderAndTheDoubleReference)
{
    std::mt19937 random(7);
    for (int i = 0; i < 64; ++i)
    {
        const Matrix a = RandomMatrix(random), b = RandomMatrix(random);
        Matrix out;
        MultiplyMatrices4x4(a.data(), b.data(), out.data());
        // memcmp compares the representation, so even a zero of the wrong sign would count as a
        // difference.
        EXPECT_EQ(std::memcmp(out.data(), FusedProduct(a, b).data(), sizeof(Matrix)), 0) << "pair " << i;
        ExpectNearDoubleProduct(a, b, out);
    }
}

TEST(MatrixKernels, MultiplyByIdentityKeepsTheMatrix)
{
    std::mt19937 random(11);
    const Matrix a = RandomMatrix(random);
    Matrix out;
    MultiplyMatrices4x4(a.data(), Identity().data(), out.data());
    // Exact equality is fair here because each product is by 0 or 1 and so no step rounds.
    EXPECT_EQ(out, a);
    MultiplyMatrices4x4(Identity().data(), a.data(), out.data());
    EXPECT_EQ(out, a);
}

TEST(MatrixKernels, MultiplyIntoEitherInputIsStillTheProduct)
{
    std::mt19937 random(13);
    const Matrix a = RandomMatrix(random), b = RandomMatrix(random);
    const Matrix expected = FusedProduct(a, b);

    Matrix intoA = a;
    // The expected product was computed before this call, since the kernel overwrites one of its
    // own operands. A kernel that stored a column before it had read all it needs from that
    // operand would fail here.
    MultiplyMatrices4x4(intoA.data(), b.data(), intoA.data());
    EXPECT_EQ(intoA, expected);

    Matrix intoB = b;
    MultiplyMatrices4x4(a.data(), intoB.data(), intoB.data());
    EXPECT_EQ(intoB, expected);

    Matrix square = a;
    // Both operands and the output are the same storage, the strictest aliasing case.
    MultiplyMatrices4x4(square.data(), square.data(), square.data());
    EXPECT_EQ(square, FusedProduct(a, a));
}

TEST(MatrixKernels, TransposeSwapsRowsAndColumnsAndTwiceIsTheInput)
{
    std::mt19937 random(17);
    const Matrix m = RandomMatrix(random);
    Matrix t;
    TransposeMatrix4x4(m.data(), t.data());
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(t[4 * row + column], m[4 * column + row]);
    }
    // In place, where each off-diagonal element must be read before its mirror overwrites it.
    TransposeMatrix4x4(t.data(), t.data());
    EXPECT_EQ(t, m);
}

TEST(MatrixKernels, ArrayFormsMultiplyEachElement)
{
    std::mt19937 random(19);
    constexpr int kCount = 5;
    std::array<Matrix, kCount> a, b, out;
    for (int i = 0; i < kCount; ++i)
    {
        a[i] = RandomMatrix(random);
        b[i] = RandomMatrix(random);
    }
    const Matrix base = RandomMatrix(random);

    MultiplyMatrixArray4x4(a[0].data(), b[0].data(), out[0].data(), kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(out[i], FusedProduct(a[i], b[i])) << i;

    // The skinning set-up writes over its first array.
    std::array<Matrix, kCount> inPlace = a;
    MultiplyMatrixArrayWithBase4x4(base.data(), inPlace[0].data(), b[0].data(), inPlace[0].data(), kCount);
    // The grouping is (base * a[i]) * b[i]. Multiplying a[i] by b[i] first is equal in exact
    // arithmetic but rounds differently, so it would not match.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(inPlace[i], FusedProduct(FusedProduct(base, a[i]), b[i])) << i;
}

TEST(MatrixKernels, ArrayFormsWithNoElementsWriteNothing)
{
    const Matrix a = Identity();
    Matrix out;
    // The fill value stands out from the zeros and ones of the identity inputs, so any element
    // written would be noticed.
    out.fill(-7.0f);
    MultiplyMatrixArray4x4(a.data(), a.data(), out.data(), 0);
    MultiplyMatrixArrayWithBase4x4(a.data(), a.data(), a.data(), out.data(), 0);
    for (float v : out)
        EXPECT_EQ(v, -7.0f);
}
} // namespace
