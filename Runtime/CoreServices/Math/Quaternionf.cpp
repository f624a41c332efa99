#include "Runtime/CoreServices/Math/Quaternionf.h"

#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Math/Matrix3x3f.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

namespace
{
// Axes (0 x, 1 y, 2 z) in the order their rotations apply to a vector, per rotation order.
constexpr int kOrderAxes[kRotationOrderCount][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

Quaternionf AxisRotation(int axis, float radians)
{
    Quaternionf q(0.0f, 0.0f, 0.0f, std::cos(radians * 0.5f));
    q[axis] = std::sin(radians * 0.5f);
    return q;
}

// Element (row, column) of the rotation matrix of q, in the form that stays exact for
// non-unit q: the diagonal as differences of squares, the rest as twice a product.
float RotationElement(const Quaternionf& q, int row, int column)
{
    const int third = 3 - row - column;
    if (row == column)
    {
        const int a = (row + 1) % 3;
        const int b = (row + 2) % 3;
        return q.w * q.w + q[row] * q[row] - q[a] * q[a] - q[b] * q[b];
    }
    const bool evenPermutation = column == (row + 1) % 3;
    const float cross = q.w * q[third];
    return 2.0f * (q[row] * q[column] + (evenPermutation ? -cross : cross));
}

float WrapAngle(float radians)
{
    if (radians < -0.0001f)
        return radians + 6.2831855f;
    if (radians > 6.2830853f)
        return radians - 6.2831855f;
    return radians;
}
} // namespace

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f));
}

Quaternionf EulerToQuaternion(const Vector3f& angles, int order)
{
    const int* axes = kOrderAxes[order];
    // The rotation applied first stands rightmost in the product.
    return AxisRotation(axes[2], angles[axes[2]]) * AxisRotation(axes[1], angles[axes[1]])
        * AxisRotation(axes[0], angles[axes[0]]);
}

// With R = R_k(c) R_j(b) R_i(a) (i applied first) and s = +1 when (i, j, k) is an even permutation
// of (x, y, z), -1 otherwise:
//   sin b = -s R[k][i],  a = atan2(s R[k][j], R[k][k]),  c = atan2(s R[j][i], R[i][i]).
// At |sin b| ~ 1 only a + c or a - c is defined; a is then 0 and c comes from column j, which the
// middle rotation leaves alone: R e_j = R_k(c) e_j gives c = atan2(-s R[i][j], R[j][j]).
Vector3f QuaternionToEuler(const Quaternionf& q, int order)
{
    const int i = kOrderAxes[order][0];
    const int j = kOrderAxes[order][1];
    const int k = kOrderAxes[order][2];
    const float s = j == (i + 1) % 3 ? 1.0f : -1.0f;

    const float sine = -s * RotationElement(q, k, i);
    Vector3f angles;
    angles[j] = std::asin(Clamp(sine, -1.0f, 1.0f));
    if (std::fabs(sine) < 0.999998f)
    {
        angles[i] = std::atan2(s * RotationElement(q, k, j), RotationElement(q, k, k));
        angles[k] = std::atan2(s * RotationElement(q, j, i), RotationElement(q, i, i));
    }
    else
    {
        angles[i] = 0.0f;
        angles[k] = std::atan2(-s * RotationElement(q, i, j), RotationElement(q, j, j));
    }
    for (int axis = 0; axis < 3; ++axis)
        angles[axis] = WrapAngle(angles[axis]);
    return angles;
}

Matrix3x3f EulerToMatrix(const Vector3f& angles)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(EulerToQuaternion(angles, kOrderZXY), m);
    return m;
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    out.Get(0, 0) = 1.0f - (yy + zz);
    out.Get(1, 0) = xy + wz;
    out.Get(2, 0) = xz - wy;
    out.Get(0, 1) = xy - wz;
    out.Get(1, 1) = 1.0f - (xx + zz);
    out.Get(2, 1) = yz + wx;
    out.Get(0, 2) = xz + wy;
    out.Get(1, 2) = yz - wx;
    out.Get(2, 2) = 1.0f - (xx + yy);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(q, rotation);
    out = Matrix4x4f(rotation);
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Start from the largest diagonal element, which keeps s away from zero.
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return Normalize(q);
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (!(forwardLength >= 0.00001f))
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = forward / forwardLength;

    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    if (!(xLength >= 0.00001f))
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;

    const Vector3f y = Cross(z, x);
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) <= 0.000001f))
        return false;

    out.SetAxes(x, y, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf to = b;
    float d = Dot(a, b);
    if (d < 0.0f)
    {
        to = -to;
        d = -d;
    }

    // Close quaternions make sin(angle) tiny; the normalised straight line is then both cheaper and
    // more accurate.
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        return (a * std::sin((1.0f - t) * angle) + to * std::sin(t * angle)) * (1.0f / std::sin(angle));
    }
    return Normalize(a + (to - a) * t);
}
