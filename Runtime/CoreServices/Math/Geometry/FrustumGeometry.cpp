#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cmath>

namespace
{
constexpr float kClipSigns[8][3]
    = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f clip = m.MultiplyVector4(Vector4f(p, 1.0f));
    if (!(std::fabs(clip.w) > 1e-7f))
        return Vector3f::zero;
    return Vector3f(clip.x, clip.y, clip.z) / clip.w;
}

// Clipping can add a vertex for every second edge, and the result is counted in a byte.
constexpr int kMaxClipInputVertices = 170;
constexpr int kMaxClippedVertices = kMaxClipInputVertices + kMaxClipInputVertices / 2;
static_assert(kMaxClippedVertices <= 255);
} // namespace

void CalculateFrustumCorners(const Matrix4x4f& m, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
        outCorners[i] = ProjectPoint(m, Vector3f(kClipSigns[i]));
}

void InterpolateFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        out[i] = farCorner * nearFraction + nearCorner * (1.0f - nearFraction);
        out[i + 4] = farCorner * farFraction + nearCorner * (1.0f - farFraction);
    }
}

void CalculatePyramidCorners(const Matrix4x4f& m, float distance, float cotangent, Vector3f out[5])
{
    const Vector3f apex = m.GetPosition();
    const float half = distance / cotangent;
    const Vector3f x = m.GetAxisX() * half;
    const Vector3f y = m.GetAxisY() * half;
    const Vector3f base = apex + m.GetAxisZ() * distance;
    out[0] = apex;
    out[1] = base - x - y;
    out[2] = base + x - y;
    out[3] = base + x + y;
    out[4] = base - x + y;
}

bool ClipPolygonAgainstPlane(int count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
    Vector3f* outVertices, uint8_t& capCount, Vector3f* capVertices)
{
    outCount = 0;
    if (count <= 2 || count > kMaxClipInputVertices)
        return false;

    bool behind[kMaxClipInputVertices];
    for (int i = 0; i < count; ++i)
        behind[i] = plane.GetDistanceToPoint(vertices[i]) < 0.0f;

    // Each edge emits its end vertex when that lies in front, preceded by the crossing point when
    // the edge crosses the plane.
    uint8_t emitted = 0;
    for (int k = 0; k < count; ++k)
    {
        const int next = k + 1 < count ? k + 1 : 0;
        if (behind[k] != behind[next])
        {
            Vector3f crossing;
            if (IntersectSegmentPlane(vertices[k], vertices[next], plane, crossing))
            {
                outVertices[emitted++] = crossing;
                capVertices[capCount++] = crossing;
            }
        }
        if (!behind[next])
            outVertices[emitted++] = vertices[next];
    }
    outCount = emitted;
    return emitted > 0;
}

void ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
    const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    Vector3f clipped[kMaxClippedVertices];
    Vector3f caps[kMaxClipInputVertices];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = vertexCounts[polygon];
        uint8_t clippedCount = 0;
        uint8_t capCount = 0;
        ClipPolygonAgainstPlane(count, vertices, plane, clippedCount, clipped, capCount, caps);
        for (int i = 0; i < clippedCount; ++i)
            bounds.Encapsulate(ProjectPoint(m, clipped[i]));
        vertices += count;
    }

    bounds.m_Min.x = std::fmax(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::fmax(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::fmin(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::fmin(bounds.m_Max.y, 1.0f);
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};

    // A diameter between two of the points often already holds the other two.
    const int diameters[2][4] = {{2, 3, 0, 1}, {0, 1, 2, 3}};
    for (const int* pair : diameters)
    {
        const Vector3f center = (points[pair[0]] + points[pair[1]]) * 0.5f;
        const float sqrRadius = SqrMagnitude(points[pair[0]] - center);
        if (SqrMagnitude(points[pair[2]] - center) <= sqrRadius && SqrMagnitude(points[pair[3]] - center) <= sqrRadius)
        {
            outCenter = center;
            outRadius = std::sqrt(sqrRadius);
            return;
        }
    }
    CalculateCircumsphere(points, outCenter, outRadius);
}

namespace
{
void CalculateCentroidSphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    const Vector3f center = (points[0] + points[1] + points[2] + points[3]) * 0.25f;
    float sqrRadius = 0.0f;
    for (int i = 0; i < 4; ++i)
        sqrRadius = std::fmax(sqrRadius, SqrMagnitude(points[i] - center));
    outCenter = center;
    outRadius = std::sqrt(sqrRadius);
}
} // namespace

// Cramer's rule on |p - center|^2 = r^2 for the four points, one row per point.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    Matrix4x4f a, dx, dy, dz, c;
    for (int row = 0; row < 4; ++row)
    {
        const Vector3f& p = points[row];
        const float sqr = SqrMagnitude(p);
        const float rows[5][4] = {{p.x, p.y, p.z, 1.0f}, {sqr, p.y, p.z, 1.0f}, {p.x, sqr, p.z, 1.0f},
            {p.x, p.y, sqr, 1.0f}, {sqr, p.x, p.y, p.z}};
        Matrix4x4f* targets[5] = {&a, &dx, &dy, &dz, &c};
        for (int m = 0; m < 5; ++m)
            for (int column = 0; column < 4; ++column)
                targets[m]->Get(row, column) = rows[m][column];
    }

    const double detA = Determinant4x4(a);
    if (detA != 0.0)
    {
        const double twiceA = 2.0 * detA;
        const Vector3f center(static_cast<float>(Determinant4x4(dx) / twiceA),
            static_cast<float>(Determinant4x4(dy) / twiceA), static_cast<float>(Determinant4x4(dz) / twiceA));
        const float radius = std::sqrt(SqrMagnitude(center) - static_cast<float>(Determinant4x4(c) / detA));
        if (IsFinite(center) && std::isfinite(radius))
        {
            outCenter = center;
            outRadius = radius;
            return;
        }
    }
    // Coplanar points (or ones so close to it that the solution overflows) have no circumsphere.
    CalculateCentroidSphere(points, outCenter, outRadius);
}
