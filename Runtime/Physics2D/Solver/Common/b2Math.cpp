/*
 * Solves small linear systems by determinants and interpolates a body's motion within a step. In
 * the matrix methods a zero determinant stays zero instead of being inverted, so a singular matrix
 * gives zeros rather than infinities.
 */
#include "Runtime/Physics2D/Solver/Common/b2Math.h"

b2Vec3 b2Mat33::Solve33(const b2Vec3& b) const
{
    float det = b2Dot(ex, b2Cross(ey, ez));
    if (det != 0.0f)
        det = 1.0f / det;
    // Cramer's rule: each component is the determinant with one column replaced by b, divided by
    // the full determinant.
    return b2Vec3(det * b2Dot(b, b2Cross(ey, ez)), det * b2Dot(ex, b2Cross(b, ez)), det * b2Dot(ex, b2Cross(ey, b)));
}

b2Vec2 b2Mat33::Solve22(const b2Vec2& b) const
{
    const float a11 = ex.x, a12 = ey.x, a21 = ex.y, a22 = ey.y;
    float det = a11 * a22 - a12 * a21;
    if (det != 0.0f)
        det = 1.0f / det;
    return b2Vec2(det * (a22 * b.x - a12 * b.y), det * (a11 * b.y - a21 * b.x));
}

void b2Mat33::GetInverse22(b2Mat33* out) const
{
    const float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
    float det = a * d - b * c;
    if (det != 0.0f)
        det = 1.0f / det;
    out->ex = b2Vec3(det * d, -det * c, 0.0f);
    out->ey = b2Vec3(-det * b, det * a, 0.0f);
    out->ez = b2Vec3(0.0f, 0.0f, 0.0f);
}

void b2Mat33::GetSymInverse33(b2Mat33* out) const
{
    float det = b2Dot(ex, b2Cross(ey, ez));
    if (det != 0.0f)
        det = 1.0f / det;

    // Only the upper triangle is read: the matrix is taken as symmetric.
    const float a11 = ex.x, a12 = ey.x, a13 = ez.x;
    const float a22 = ey.y, a23 = ez.y;
    const float a33 = ez.z;

    out->ex.x = det * (a22 * a33 - a23 * a23);
    out->ex.y = det * (a13 * a23 - a12 * a33);
    out->ex.z = det * (a12 * a23 - a13 * a22);

    // The inverse of a symmetric matrix is symmetric, so the mirrored entries are copied.
    out->ey.x = out->ex.y;
    out->ey.y = det * (a11 * a33 - a13 * a13);
    out->ey.z = det * (a13 * a12 - a11 * a23);

    out->ez.x = out->ex.z;
    out->ez.y = out->ey.z;
    out->ez.z = det * (a11 * a22 - a12 * a12);
}

void b2Sweep::GetTransform(b2Transform* transform, float beta) const
{
    transform->p = (1.0f - beta) * c0 + beta * c;
    const float angle = (1.0f - beta) * a0 + beta * a;
    transform->q.Set(angle);
    // The sweep follows the centre of mass; the transform names the body origin.
    transform->p -= b2Mul(transform->q, localCenter);
}

void b2Sweep::Advance(float alpha)
{
    // Rescales alpha to the part of the step that is left: from alpha0 = 0.5 to alpha = 0.75 beta
    // is 0.5. alpha0 must be below 1, or the divisor is zero.
    const float beta = (alpha - alpha0) / (1.0f - alpha0);
    c0 += beta * (c - c0);
    a0 += beta * (a - a0);
    alpha0 = alpha;
}

void b2Sweep::Normalize()
{
    // Rounding down also handles negative angles: a0 = -1 gives d = -2 pi and a new a0 of about
    // 5.28. Shifting a by the same d keeps the rotation over the step unchanged.
    const float d = b2TwoPi * std::floor(a0 / b2TwoPi);
    a0 -= d;
    a -= d;
}
