/*
 * Builds, combines, inverts and applies 4x4 transforms. The builders overwrite the whole matrix,
 * while Scale, Translate and *= multiply onto the right of what is there, so the newest factor
 * reaches a vector first. The two inverses share one contract, true with the result or false with
 * zeros: the general one runs an elimination on the matrix beside an identity, and the affine one
 * uses the 3x3 adjugate and takes the last row as given. The array functions and the comparisons
 * only read the matrix.
 */
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
Matrix4x4f MakeIdentity4x4()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}
} // namespace

const Matrix4x4f Matrix4x4f::identity = MakeIdentity4x4();

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    // The other elements outside the 3x3 part are already zero from the member initialiser, so
    // only the corner is left to set.
    m_Data[15] = 1.0f;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // All four rows are scaled, so this equals this x SetScale(scale) even for a projection, whose
    // row 3 is not (0, 0, 0, 1).
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only column 3 changes: it gains the first three columns weighted by t. A matrix that scales
    // by 2 moves by (2, 0, 0) for t = (1, 0, 0), since t is in the space before the scale.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetRowsFromAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        // The axes lie along rows, so for orthonormal axes this is the inverse of
        // SetColumnsFromAxes: it takes a to (1, 0, 0), b to (0, 1, 0) and c to (0, 0, 1).
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetColumnsFromAxes(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return SetPositionAndAxes(Vector3f::zero, a, b, c);
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) = a[row];
        Get(row, 1) = b[row];
        Get(row, 2) = c[row];
        Get(row, 3) = p[row];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // This replaces all sixteen elements, so the position must be written afterwards. The
    // conversion assumes a unit quaternion; another length would bring in scale or skew.
    QuaternionToMatrix4x4(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Scaling the columns after the rotation makes a point go through scale, then rotation, then
    // translation. Row 3 is zero in these columns and can be left out.
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of T x R is R^-1 x T^-1: for a unit quaternion the conjugate gives R^-1, and
    // Translate multiplies the opposite move onto its right. Adding -position straight into column
    // 3 would skip the rotation.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    // Half the vertical angle, in radians. For 90 degrees this is pi / 4 and the cotangent is 1;
    // an aspect of 2 then gives 0.5 for x and leaves 1 for y.
    const float radians = fovyDegrees * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float cotangent = std::cos(radians) / std::sin(radians);
    SetPerspectiveFromCotangent(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveFromCotangent(float cotangent, float zNear, float zFar)
{
    const float depth = zNear - zFar;
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    // Depth maps to -1 at the near plane and 1 at the far plane after the divide by w'. With zNear
    // = 1 and zFar = 3 the two terms are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    SetZero();
    Get(0, 0) = 2.0f * zNear / width;
    // The off-centre terms sit in column 2, so they grow with z and turn into a constant shift
    // after the divide by w'. They are zero for a symmetric frustum.
    Get(0, 2) = (right + left) / width;
    Get(1, 1) = 2.0f * zNear / height;
    Get(1, 2) = (top + bottom) / height;
    Get(2, 2) = -(zFar + zNear) / depth;
    Get(2, 3) = -2.0f * zFar * zNear / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    SetZero();
    Get(0, 0) = 2.0f / width;
    // There is no divide by depth here, so the centring shift goes in column 3. With left = 0 and
    // right = 4, x' = 0.5 * x - 1, which takes 0 to -1 and 4 to 1.
    Get(0, 3) = -(right + left) / width;
    Get(1, 1) = 2.0f / height;
    Get(1, 3) = -(top + bottom) / height;
    Get(2, 2) = -2.0f / depth;
    Get(2, 3) = -(zFar + zNear) / depth;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& m)
{
    MultiplyMatrices4x4(*this, m, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    return Determinant4x4(*this);
}

float Determinant4x4(const Matrix4x4f& m)
{
    // A product of two floats fits a double exactly, so the minors lose nothing before their
    // subtraction.
    auto a = [&m](int row, int column) { return static_cast<double>(m.Get(row, column)); };
    // Laplace expansion over the 2x2 minors of rows 0-1 and rows 2-3.
    const double s0 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const double s1 = a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0);
    const double s2 = a(0, 0) * a(1, 3) - a(0, 3) * a(1, 0);
    const double s3 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    const double s4 = a(0, 1) * a(1, 3) - a(0, 3) * a(1, 1);
    const double s5 = a(0, 2) * a(1, 3) - a(0, 3) * a(1, 2);
    const double c5 = a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2);
    const double c4 = a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1);
    const double c3 = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
    const double c2 = a(2, 0) * a(3, 3) - a(2, 3) * a(3, 0);
    const double c1 = a(2, 0) * a(3, 2) - a(2, 2) * a(3, 0);
    const double c0 = a(2, 0) * a(3, 1) - a(2, 1) * a(3, 0);
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

namespace
{
// One Gauss-Jordan step on [m | I] held as rows of two 4-wide halves. The column is a template
// argument so that every lane index is a constant and the lanes never leave the registers.
template<int column> bool EliminateColumn(float4 (&left)[4], float4 (&right)[4])
{
    // Partial pivoting: the row with the largest magnitude in this column goes up.
    int pivot = column;
    float largest = std::fabs(left[column][column]);
    for (int r = column + 1; r < 4; ++r)
    {
        const float candidate = std::fabs(left[r][column]);
        if (candidate > largest)
        {
            largest = candidate;
            pivot = r;
        }
    }
    // Only an exact zero counts as singular; a nearly singular matrix goes on and yields very
    // large elements.
    if (largest == 0.0f)
        return false;
    if (pivot != column)
    {
        std::swap(left[column], left[pivot]);
        std::swap(right[column], right[pivot]);
    }

    // The pivot row is scaled to a leading 1 first, so a row's own entry in this column is the
    // factor that clears it.
    const float scale = 1.0f / left[column][column];
    left[column] *= scale;
    right[column] *= scale;
    // Rows above the pivot are cleared as well as those below, which is why no back substitution
    // follows the fourth step.
    for (int r = 0; r < 4; ++r)
    {
        if (r == column)
            continue;
        // Copied out because the next line zeroes this lane, and the right half still needs the
        // old value.
        const float factor = left[r][column];
        left[r] -= left[column] * factor;
        right[r] -= right[column] * factor;
    }
    return true;
}
} // namespace

bool InvertMatrixGeneral(const Matrix4x4f& m, Matrix4x4f& out)
{
    float4 left[4];
    float4 right[4];
    for (int r = 0; r < 4; ++r)
    {
        left[r] = float4 {m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)};
        right[r] = float4 {r == 0 ? 1.0f : 0.0f, r == 1 ? 1.0f : 0.0f, r == 2 ? 1.0f : 0.0f, r == 3 ? 1.0f : 0.0f};
    }

    if (!EliminateColumn<0>(left, right) || !EliminateColumn<1>(left, right) || !EliminateColumn<2>(left, right)
        || !EliminateColumn<3>(left, right))
    {
        out.SetZero();
        return false;
    }

    // The left half is now the identity, so the same row operations have turned the right half
    // into the inverse. m was copied in full at the start, so out may be m.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = right[r][c];
    return true;
}

bool InvertMatrixAffine(const Matrix4x4f& m, Matrix4x4f& out)
{
    const float m00 = m.Get(0, 0), m01 = m.Get(0, 1), m02 = m.Get(0, 2);
    const float m10 = m.Get(1, 0), m11 = m.Get(1, 1), m12 = m.Get(1, 2);
    const float m20 = m.Get(2, 0), m21 = m.Get(2, 1), m22 = m.Get(2, 2);

    // Positive and negative terms summed apart, which loses less to cancellation.
    const float t0 = m00 * m11 * m22, t1 = m10 * m21 * m02, t2 = m20 * m01 * m12;
    const float t3 = -m20 * m11 * m02, t4 = -m10 * m01 * m22, t5 = -m00 * m21 * m12;
    auto above = [](float t) { return t > 0.0f ? t : 0.0f; };
    auto below = [](float t) { return t < 0.0f ? t : 0.0f; };
    const float positive = above(t0) + above(t1) + above(t2) + above(t3) + above(t4) + above(t5);
    const float negative = below(t0) + below(t1) + below(t2) + below(t3) + below(t4) + below(t5);
    const float det = positive + negative;
    // The limit is on the square, so it lets through |det| from about 3.2e-13. A uniform scale of
    // 0.0001 has det = 1e-12 and passes; 0.00005 gives 1.25e-13 and is refused. Written as a
    // negation so that a NaN determinant fails too.
    if (!(det * det >= 1e-25f))
    {
        out.SetZero();
        return false;
    }

    // The adjugate over the determinant, built in a local so that the stores go out once.
    const float inverseDet = 1.0f / det;
    Matrix4x4f result;
    result.Get(0, 0) = (m11 * m22 - m12 * m21) * inverseDet;
    result.Get(0, 1) = (m02 * m21 - m01 * m22) * inverseDet;
    result.Get(0, 2) = (m01 * m12 - m02 * m11) * inverseDet;
    result.Get(1, 0) = (m12 * m20 - m10 * m22) * inverseDet;
    result.Get(1, 1) = (m00 * m22 - m02 * m20) * inverseDet;
    result.Get(1, 2) = (m02 * m10 - m00 * m12) * inverseDet;
    result.Get(2, 0) = (m10 * m21 - m11 * m20) * inverseDet;
    result.Get(2, 1) = (m01 * m20 - m00 * m21) * inverseDet;
    result.Get(2, 2) = (m00 * m11 - m01 * m10) * inverseDet;

    // The inverse translation is the old one taken through the inverted 3x3 part and negated. A
    // scale of 2 with translation (4, 0, 0) gives 0.5 and -2. This is the last read of m, so out
    // may be m.
    const Vector3f t = m.GetPosition();
    for (int row = 0; row < 3; ++row)
        result.Get(row, 3) = -(result.Get(row, 0) * t.x + result.Get(row, 1) * t.y + result.Get(row, 2) * t.z);
    result.Get(3, 3) = 1.0f;
    out = result;
    return true;
}

bool CompareApproximatelyMatrix(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        // The negated test makes a NaN difference count as unequal, which includes two infinities
        // of the same sign.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return false;
    }
    return true;
}

int ClassifyMatrixScale(const Matrix4x4f& m, float tolerance)
{
    const float x = Magnitude(m.GetAxisX());
    const float y = Magnitude(m.GetAxisY());
    const float z = Magnitude(m.GetAxisZ());
    const float smallest = std::fmin(x, std::fmin(y, z));
    const float largest = std::fmax(x, std::fmax(y, z));
    // Here the tolerance is absolute around 1, while the next test applies it to a ratio. With
    // 0.001, axis lengths 2, 2 and 2.001 have the ratio 1.0005 and are uniform. Lengths carry no
    // sign, so a mirroring (-1, 1, 1) still reports no scale.
    if (smallest >= 1.0f - tolerance && largest <= 1.0f + tolerance)
        return kMatrixNoScale;
    // A zero-length axis would make the ratio meaningless, so a collapsed matrix falls through to
    // non-uniform.
    if (smallest != 0.0f && largest / smallest < 1.0f + tolerance)
        return kMatrixUniformScale;
    return kMatrixNonUniformScale;
}

void TransformVectorArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    // The product is complete before it is stored, so out may equal in. Translation is left out,
    // and lengths change with the matrix's scale.
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void TransformDirectionArray(
    const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, int count)
{
    const char* source = static_cast<const char*>(in);
    char* destination = static_cast<char*>(out);
    for (int i = 0; i < count; ++i, source += inStride, destination += outStride)
        *reinterpret_cast<Vector3f*>(destination) = m.MultiplyVector3(*reinterpret_cast<const Vector3f*>(source));
}

void TransformPointArray(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, int count)
{
    const char* source = static_cast<const char*>(in);
    char* destination = static_cast<char*>(out);
    for (int i = 0; i < count; ++i, source += inStride, destination += outStride)
        *reinterpret_cast<Vector3f*>(destination) = m.MultiplyPoint3(*reinterpret_cast<const Vector3f*>(source));
}

Vector3f NormalizeRobust(const Vector3f& v, float& outReciprocalLength)
{
    float c[3];
    // Components of at most 0.00001 in magnitude are dropped, so a vector made up only of these
    // takes the zero-vector path.
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) <= 0.00001f ? 0.0f : v[i];

    // The largest component is scaled to 1 first, so squaring the others can neither overflow nor
    // vanish. Ties go to the earlier axis.
    int largest = 0;
    if (std::fabs(c[1]) > std::fabs(c[largest]))
        largest = 1;
    if (std::fabs(c[2]) > std::fabs(c[largest]))
        largest = 2;
    const float magnitude = std::fabs(c[largest]);
    if (magnitude == 0.0f)
    {
        outReciprocalLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // For (3, 4, 0) the largest is y: other1 is z with a = 0, other2 is x with b = 0.75, and p = 1
    // / 1.25 = 0.8. The result is (0.6, 0.8, 0) and the reciprocal length 0.8 / 4 = 0.2.
    const int other1 = (largest + 1) % 3;
    const int other2 = (largest + 2) % 3;
    const float a = c[other1] / magnitude;
    const float b = c[other2] / magnitude;
    const float p = static_cast<float>(1.0 / std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b + 1.0));

    Vector3f result;
    // a and b were divided by a magnitude and keep their signs; the largest component has to get
    // its sign back here.
    result[largest] = c[largest] > 0.0f ? p : -p;
    result[other1] = a * p;
    result[other2] = b * p;
    outReciprocalLength = p / magnitude;
    return result;
}
