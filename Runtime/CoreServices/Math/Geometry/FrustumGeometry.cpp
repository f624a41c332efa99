/*
 * Builds frustum corners, cuts polygons by planes and fits bounds around the results. The frustum
 * functions share one corner order, with 0 to 3 on the near side and each far corner four places
 * later. ClipPolygonAgainstPlane does the cutting, once per polygon for projected bounds and in
 * six passes over two polygon sets for the extrusion. The bounding sphere tries two diameters
 * first, then a circumsphere, and last a sphere about the centroid.
 */
#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"

#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Each group of four runs around its rectangle, unlike the bit order of GetAABBCorners: here
// corner 2 is (+x, +y) and corner 3 is (-x, +y). The face table, the near/far interpolation and
// the bounding sphere all index by this order.
constexpr float kClipSigns[8][3]
    = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};

// A w of nearly zero, or NaN, which the negated test also catches, gives Vector3f::zero instead of
// a division.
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

// Fractions run from 0 at the near corner to 1 at the far one. out must not be corners itself,
// because out[i] is written before nearCorner is read again for out[i + 4].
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
    // Half the side of the square base: distance 10 with cotangent 2 gives 5.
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

// Keeps the part of the polygon on the plane's non-negative side and returns whether anything is
// left. outVertices needs room for count + count / 2 points and must not overlap the input.
// Crossing points are appended to capVertices and capCount is never reset here, so the caller sets
// it to zero before the first polygon and can gather one cut across several.
bool ClipPolygonAgainstPlane(int count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
    Vector3f* outVertices, uint8_t& capCount, Vector3f* capVertices)
{
    outCount = 0;
    if (count <= 2 || count > kMaxClipInputVertices)
        return false;

    bool behind[kMaxClipInputVertices];
    // A vertex exactly on the plane counts as in front and is kept.
    for (int i = 0; i < count; ++i)
        behind[i] = plane.GetDistanceToPoint(vertices[i]) < 0.0f;

    // Each edge emits its end vertex when that lies in front, preceded by the crossing point when
    // the edge crosses the plane.
    uint8_t emitted = 0;
    // With only vertex 1 of a quad behind, the edges emit crossing, crossing, 2, 3, 0: five
    // vertices, still in outline order.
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

// Grows bounds by what is already there plus the projected remains of each polygon; vertices holds
// the polygons back to back. Cutting comes before projecting because dividing by a negative w
// would mirror a point.
void ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
    const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    Vector3f clipped[kMaxClippedVertices];
    Vector3f caps[kMaxClipInputVertices];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = vertexCounts[polygon];
        uint8_t clippedCount = 0;
        // Restarting the cap for each polygon keeps it within its array, since an edge adds at
        // most one crossing.
        uint8_t capCount = 0;
        ClipPolygonAgainstPlane(count, vertices, plane, clippedCount, clipped, capCount, caps);
        for (int i = 0; i < clippedCount; ++i)
            bounds.Encapsulate(ProjectPoint(m, clipped[i]));
        vertices += count;
    }

    // Only x and y are limited to the -1 to 1 range; z keeps its full extent.
    bounds.m_Min.x = std::fmax(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::fmax(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::fmin(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::fmin(bounds.m_Max.y, 1.0f);
}

namespace
{
// The polygons of one clipping pass, back to back. A convex frustum keeps far below these limits
// (at most a dozen faces of a dozen vertices); they only bound what a degenerate one can produce.
struct PolygonSet
{
    static constexpr int kMaxVertices = 1024;
    static constexpr int kMaxPolygons = 64;

    Vector3f vertices[kMaxVertices];
    uint8_t counts[kMaxPolygons];
    int vertexCount = 0;
    int polygonCount = 0;

    // Callers check this before writing, as Add itself tests nothing.
    bool HasRoomFor(int count) const { return polygonCount < kMaxPolygons && vertexCount + count <= kMaxVertices; }
    void Add(const Vector3f* polygon, int count)
    {
        std::copy(polygon, polygon + count, vertices + vertexCount);
        counts[polygonCount++] = static_cast<uint8_t>(count);
        vertexCount += count;
    }
};

// Clips every polygon of in by the plane into out, closing the cut with the cap polygon when asked.
void ClipPolygonSet(const PolygonSet& in, const Plane& plane, bool addCap, PolygonSet& out)
{
    out.vertexCount = 0;
    out.polygonCount = 0;
    Vector3f caps[255];
    uint8_t capCount = 0;
    const Vector3f* polygon = in.vertices;
    for (int i = 0; i < in.polygonCount; ++i)
    {
        const int count = in.counts[i];
        const int worstCase = count + count / 2;
        // Room is checked for the worst case before the clipper writes straight into out: a quad
        // needs 6 free vertices. The second test keeps the byte-sized capCount from wrapping and
        // caps from overrunning. A polygon that does not fit is left out.
        if (out.HasRoomFor(worstCase) && capCount + count <= 255)
        {
            uint8_t clippedCount = 0;
            if (ClipPolygonAgainstPlane(
                    count, polygon, plane, clippedCount, out.vertices + out.vertexCount, capCount, caps))
            {
                out.counts[out.polygonCount++] = clippedCount;
                out.vertexCount += clippedCount;
            }
        }
        // Advances even when the polygon was skipped or clipped away, or the next one would start
        // at the wrong vertex.
        polygon += count;
    }
    if (addCap && capCount > 0 && out.HasRoomFor(capCount))
        out.Add(caps, capCount);
}

// Where the ray from p along direction leaves the box, by slabs in the order z, y, x. False when
// the ray misses the box.
bool FindBoxExit(const Vector3f& p, const Vector3f& direction, const MinMaxAABB& box, Vector3f& exitPoint)
{
    // Starting at 0 limits the ray to the forward direction, so a box entirely behind p is a miss.
    float enter = 0.0f;
    float exit = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        const float d = direction[axis];
        const float low = box.m_Min[axis];
        const float high = box.m_Max[axis];
        // A ray almost parallel to this slab never crosses its faces, so it only has to start
        // between them; this also avoids dividing by zero.
        if (std::fabs(d) <= 1e-10f)
        {
            if (!(p[axis] >= low && p[axis] <= high))
                return false;
            continue;
        }
        // For p.z = 2, d = -1 and a slab from 0 to 5, t0 is 2 and t1 is -3; after the swap, enter
        // stays 0 and exit becomes 2.
        float t0 = (low - p[axis]) / d;
        float t1 = (high - p[axis]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        exit = std::fmin(exit, t1);
        if (enter > exit)
            return false;
    }
    exitPoint = p + direction * exit;
    return true;
}
} // namespace

// Appends each vertex of the clipped frustum and, where the ray finds one, the point at which it
// leaves the box going against lightDirection. The result is a set of points rather than polygons,
// and corners shared by several faces appear repeatedly. out is never cleared, and stays as it was
// when nothing of the frustum lies in the box.
void ExtrudeFrustumClippedToAABB(
    const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box, dynamic_array<Vector3f>& out)
{
    // Each normal points into the box, so the side the clipper keeps is the inside.
    const Plane boxPlanes[6]
        = {Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y), Plane(1, 0, 0, -box.m_Min.x),
            Plane(-1, 0, 0, box.m_Max.x), Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z)};
    // Near, far, left, right, bottom, top.
    constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

    // The two sets swap roles after each pass, because clipping reads one while filling the other.
    PolygonSet sets[2];
    for (const auto& face : kFaces)
    {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        sets[0].Add(quad, 4);
    }

    int current = 0;
    for (int pass = 0; pass < 6; ++pass)
    {
        // The cut face must meet the later planes too; after the last plane nothing follows.
        ClipPolygonSet(sets[current], boxPlanes[pass], pass < 5, sets[1 - current]);
        current = 1 - current;
        if (sets[current].polygonCount == 0)
            return;
    }

    const PolygonSet& clipped = sets[current];
    out.reserve(out.size() + 2 * static_cast<size_t>(clipped.vertexCount));
    const Vector3f towardsShadow = -lightDirection;
    for (int i = 0; i < clipped.vertexCount; ++i)
    {
        const Vector3f& q = clipped.vertices[i];
        out.push_back(q);
        Vector3f exitPoint;
        if (FindBoxExit(q, towardsShadow, box, exitPoint))
            out.push_back(exitPoint);
    }
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Corners 5 and 7 are opposite ends of the far rectangle, and 0 and 3 share a near edge. In a
    // frustum symmetric about its axis, a sphere through these four also passes through the other
    // corners.
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};

    // A diameter between two of the points often already holds the other two.
    const int diameters[2][4] = {{2, 3, 0, 1}, {0, 1, 2, 3}};
    // Each row names the diameter's two ends, then the two points to test; the far diagonal is
    // tried first.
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
// Holds all four points by reaching to the farthest from their mean, though it need not be the
// smallest such sphere.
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
    // The equation rearranges to 2 p.center + (r^2 - |center|^2) = |p|^2, which is linear in four
    // unknowns. a holds the coefficients, and dx, dy and dz have one column replaced by |p|^2.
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
        // c has |p|^2 in its first column instead of its last, which flips the determinant's sign,
        // hence the subtraction. For (1,0,0), (-1,0,0), (0,1,0) and (0,0,1) the center is 0 and
        // the ratio -1, so the radius is 1.
        const float radius = std::sqrt(SqrMagnitude(center) - static_cast<float>(Determinant4x4(c) / detA));
        // Rounding can make the squared radius negative; the root is then NaN and the centroid
        // sphere takes over.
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
