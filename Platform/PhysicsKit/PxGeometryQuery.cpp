#include "Platform/PhysicsKit/PxGeometry.h"

#include "Platform/PhysicsKit/PxCollisionMesh.h"
#include "Platform/PhysicsKit/PxHeightField.h"

#include <cmath>
#include <utility>

namespace physx
{
namespace
{
bool IsFinite(const PxVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

PxQuat Conjugate(const PxQuat& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// Smallest t >= 0 with |o + t d|^2 = r^2 over the components picked by `mask`; false when none.
bool EnterQuadric(const PxVec3& o, const PxVec3& d, float r, float& t)
{
    const float a = d.dot(d);
    const float b = o.dot(d);
    const float c = o.dot(o) - r * r;
    if (a <= 0.0f)
        return false;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0.0f;
}

bool RaySphere(const PxVec3& o, const PxVec3& d, float r, float& t, PxVec3& n)
{
    if (o.dot(o) <= r * r)
    {
        t = 0.0f;
        n = d * -1.0f;
        return true;
    }
    if (!EnterQuadric(o, d, r, t))
        return false;
    const PxVec3 p = o + d * t;
    n = p * (1.0f / r);
    return true;
}

bool RayBox(const PxVec3& o, const PxVec3& d, const PxVec3& half, float& t, PxVec3& n)
{
    const float oc[3] = {o.x, o.y, o.z};
    const float dc[3] = {d.x, d.y, d.z};
    const float hc[3] = {half.x, half.y, half.z};
    float enter = -INFINITY;
    float exit = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        if (dc[i] == 0.0f)
        {
            if (oc[i] < -hc[i] || oc[i] > hc[i])
                return false;
            continue;
        }
        float t0 = (-hc[i] - oc[i]) / dc[i];
        float t1 = (hc[i] - oc[i]) / dc[i];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
        }
        exit = t1 < exit ? t1 : exit;
    }
    if (enter > exit || exit < 0.0f)
        return false;
    if (enter <= 0.0f || axis < 0)
    {
        t = 0.0f;
        n = d * -1.0f;
        return true;
    }
    t = enter;
    float nc[3] = {0.0f, 0.0f, 0.0f};
    nc[axis] = dc[axis] > 0.0f ? -1.0f : 1.0f;
    n = PxVec3(nc[0], nc[1], nc[2]);
    return true;
}

bool RayCapsule(const PxVec3& o, const PxVec3& d, float r, float hh, float& t, PxVec3& n)
{
    const float ox = o.x < -hh ? -hh : (o.x > hh ? hh : o.x);
    const PxVec3 nearest(ox, 0.0f, 0.0f);
    if ((o - nearest).magnitudeSquared() <= r * r)
    {
        t = 0.0f;
        n = d * -1.0f;
        return true;
    }
    bool found = false;
    float best = INFINITY;
    float tc;
    // The side: the infinite cylinder, kept where the hit lies between the caps.
    if (EnterQuadric(PxVec3(0.0f, o.y, o.z), PxVec3(0.0f, d.y, d.z), r, tc))
    {
        const PxVec3 p = o + d * tc;
        if (p.x >= -hh && p.x <= hh)
        {
            best = tc;
            n = PxVec3(0.0f, p.y / r, p.z / r);
            found = true;
        }
    }
    for (float cap : {-hh, hh})
    {
        const PxVec3 centre(cap, 0.0f, 0.0f);
        if (EnterQuadric(o - centre, d, r, tc) && tc < best)
        {
            best = tc;
            n = (o + d * tc - centre) * (1.0f / r);
            found = true;
        }
    }
    t = best;
    return found;
}
// Where the ray crosses triangle (a, b, c) from either side, when nearer than `t` (or the first
// found); the normal faces the ray.
bool RayTriangle(const PxVec3& o, const PxVec3& d, const PxVec3& a, const PxVec3& b, const PxVec3& c, bool found,
    float& t, PxVec3& n, float& u, float& v)
{
    const PxVec3 e1 = b - a;
    const PxVec3 e2 = c - a;
    const PxVec3 p = d.cross(e2);
    const float det = e1.dot(p);
    if (std::fabs(det) < 1e-12f)
        return false;
    const PxVec3 s = o - a;
    const float bu = s.dot(p) / det;
    const PxVec3 q = s.cross(e1);
    const float bv = d.dot(q) / det;
    const float at = e2.dot(q) / det;
    if (bu < 0.0f || bv < 0.0f || bu + bv > 1.0f || at < 0.0f || (found && at >= t))
        return false;
    t = at;
    u = bu;
    v = bv;
    n = e1.cross(e2);
    if (n.dot(d) > 0.0f)
        n = n * -1.0f;
    n = n * (1.0f / std::sqrt(n.magnitudeSquared()));
    return true;
}

bool RayMesh(const PxVec3& o, const PxVec3& d, const PxTriangleMesh& mesh, float& t, PxVec3& n, uint32_t& face,
    float& u, float& v)
{
    const std::vector<PxVec3>& points = mesh.getVertices();
    const std::vector<uint16_t>& triangles = mesh.getTriangles();
    bool found = false;
    for (uint32_t i = 0; i < mesh.getNbTriangles(); ++i)
    {
        const uint16_t* k = &triangles[size_t(i) * 3];
        if (RayTriangle(o, d, points[k[0]], points[k[1]], points[k[2]], found, t, n, u, v))
        {
            found = true;
            face = i;
        }
    }
    return found;
}

// Every cell's two triangles, (r c, r c+1, r+1 c) and (r+1 c, r c+1, r+1 c+1).
bool RayHeightField(const PxVec3& o, const PxVec3& d, const PxHeightField& field, const PxVec3& scale, float& t,
    PxVec3& n, uint32_t& face, float& u, float& v)
{
    auto point = [&](uint32_t row, uint32_t column)
    { return PxVec3(row * scale.x, field.getHeight(row, column) * scale.y, column * scale.z); };
    bool found = false;
    for (uint32_t r = 0; r + 1 < field.getNbRows(); ++r)
    {
        for (uint32_t c = 0; c + 1 < field.getNbColumns(); ++c)
        {
            const PxVec3 a = point(r, c), b = point(r, c + 1), e = point(r + 1, c), f = point(r + 1, c + 1);
            const uint32_t cell = 2 * (r * (field.getNbColumns() - 1) + c);
            if (RayTriangle(o, d, a, b, e, found, t, n, u, v))
            {
                found = true;
                face = cell;
            }
            if (RayTriangle(o, d, e, b, f, found, t, n, u, v))
            {
                found = true;
                face = cell + 1;
            }
        }
    }
    return found;
}
void PointBounds(const std::vector<PxVec3>& points, const PxTransform& pose, PxVec3& centre, PxVec3& half)
{
    PxVec3 low = pose.p + pose.q.rotate(points[0]), high = low;
    for (const PxVec3& point : points)
    {
        const PxVec3 w = pose.p + pose.q.rotate(point);
        low = PxVec3(std::fmin(low.x, w.x), std::fmin(low.y, w.y), std::fmin(low.z, w.z));
        high = PxVec3(std::fmax(high.x, w.x), std::fmax(high.y, w.y), std::fmax(high.z, w.z));
    }
    centre = (low + high) * 0.5f;
    half = (high - low) * 0.5f;
}

// The eight corners of the grid's box between its lowest and highest samples.
void HeightFieldBounds(
    const PxHeightField& field, const PxVec3& scale, const PxTransform& pose, PxVec3& centre, PxVec3& half)
{
    float low = 0.0f, high = 0.0f;
    for (uint32_t r = 0; r < field.getNbRows(); ++r)
    {
        for (uint32_t c = 0; c < field.getNbColumns(); ++c)
        {
            const float h = field.getHeight(r, c) * scale.y;
            low = (r | c) == 0 ? h : std::fmin(low, h);
            high = (r | c) == 0 ? h : std::fmax(high, h);
        }
    }
    const float x = (field.getNbRows() - 1) * scale.x, z = (field.getNbColumns() - 1) * scale.z;
    std::vector<PxVec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) != 0 ? x : 0.0f, (i & 2) != 0 ? high : low, (i & 4) != 0 ? z : 0.0f);
    PointBounds(corners, pose, centre, half);
}
} // namespace

bool PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& direction, const PxGeometryHolder& geometry,
    const PxTransform& pose, float maxDistance, PxRaycastHit& hit)
{
    // A NaN slips through the slab and inside tests as "no axis entered", which reads as an
    // origin inside the box: such a ray meets nothing.
    if (!IsFinite(origin) || !IsFinite(direction))
        return false;
    const PxQuat inverse = Conjugate(pose.q);
    const PxVec3 o = inverse.rotate(origin - pose.p);
    const PxVec3 d = inverse.rotate(direction);
    float t = 0.0f;
    PxVec3 n;
    bool found = false;
    uint32_t face = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
    switch (geometry.type)
    {
    case PxGeometryType::kSphere:
        found = RaySphere(o, d, geometry.radius, t, n);
        break;
    case PxGeometryType::kBox:
        found = RayBox(o, d, geometry.halfExtents, t, n);
        break;
    case PxGeometryType::kCapsule:
        found = RayCapsule(o, d, geometry.radius, geometry.halfHeight, t, n);
        break;
    case PxGeometryType::kTriangleMesh:
        found = geometry.mesh != nullptr && RayMesh(o, d, *geometry.mesh, t, n, face, u, v);
        break;
    case PxGeometryType::kHeightField:
        found = geometry.heightField != nullptr
            && RayHeightField(o, d, *geometry.heightField, geometry.halfExtents, t, n, face, u, v);
        break;
    default:
        return false;
    }
    // NaN compares false: a ray with NaN parts ends here.
    if (!found || !(t <= maxDistance))
        return false;
    hit.position = origin + direction * t;
    hit.normal = pose.q.rotate(n);
    hit.distance = t;
    hit.faceIndex = face;
    hit.u = u;
    hit.v = v;
    hit.flags = kPxHitPosition | kPxHitNormal | kPxHitDistance | kPxHitUV;
    return true;
}

void PxGeometryQuery::getWorldBounds(
    const PxGeometryHolder& geometry, const PxTransform& pose, PxVec3& centre, PxVec3& half)
{
    centre = pose.p;
    PxVec3 local;
    switch (geometry.type)
    {
    case PxGeometryType::kSphere:
        half = PxVec3(geometry.radius, geometry.radius, geometry.radius);
        return;
    case PxGeometryType::kBox:
        local = geometry.halfExtents;
        break;
    case PxGeometryType::kCapsule:
        local = PxVec3(geometry.halfHeight + geometry.radius, geometry.radius, geometry.radius);
        break;
    case PxGeometryType::kTriangleMesh:
        if (geometry.mesh != nullptr && geometry.mesh->getNbVertices() != 0)
            PointBounds(geometry.mesh->getVertices(), pose, centre, half);
        else
            half = PxVec3();
        return;
    case PxGeometryType::kHeightField:
        if (geometry.heightField != nullptr)
            HeightFieldBounds(*geometry.heightField, geometry.halfExtents, pose, centre, half);
        else
            half = PxVec3();
        return;
    default:
        half = PxVec3();
        return;
    }
    // The rotated box's extents: the absolute rotation matrix times the local half extents.
    const PxVec3 ax = pose.q.rotate(PxVec3(1.0f, 0.0f, 0.0f));
    const PxVec3 ay = pose.q.rotate(PxVec3(0.0f, 1.0f, 0.0f));
    const PxVec3 az = pose.q.rotate(PxVec3(0.0f, 0.0f, 1.0f));
    half = PxVec3(std::fabs(ax.x) * local.x + std::fabs(ay.x) * local.y + std::fabs(az.x) * local.z,
        std::fabs(ax.y) * local.x + std::fabs(ay.y) * local.y + std::fabs(az.y) * local.z,
        std::fabs(ax.z) * local.x + std::fabs(ay.z) * local.y + std::fabs(az.z) * local.z);
}
} // namespace physx
