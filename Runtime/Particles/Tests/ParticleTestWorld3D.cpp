#include "Runtime/Particles/Tests/ParticleTestWorld3D.h"

#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <algorithm>
#include <cmath>

void ParticleTestWorld3D::AddSphere(const Vector3f& center, float radius, Ids ids)
{
    m_Spheres.push_back({center, radius, ids});
}

void ParticleTestWorld3D::AddBox(const Vector3f& min, const Vector3f& max, Ids ids)
{
    m_Boxes.push_back({min, max, ids});
}

void ParticleTestWorld3D::AddPlane(const Plane& plane, Ids ids)
{
    m_Walls.push_back({plane, ids});
}

bool ParticleTestWorld3D::Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t) const
{
    float t;
    Vector3f normal;
    Ids ids;
    return Sweep(origin, origin + direction * length, 0.0f, t, normal, ids);
}

bool ParticleTestWorld3D::Sweep(
    const Vector3f& from, const Vector3f& to, float radius, float& best, Vector3f& bestNormal, Ids& bestIds) const
{
    const Vector3f d = to - from;
    best = 2.0f;
    for (const Sphere& sphere : m_Spheres)
    {
        // |from + t d - c| = R + r, entering.
        const Vector3f m = from - sphere.center;
        const float R = sphere.radius + radius;
        const float a = Dot(d, d), b = Dot(m, d), c = Dot(m, m) - R * R;
        const float disc = b * b - a * c;
        if (c < 0.0f || b >= 0.0f || disc < 0.0f)
            continue;
        const float t = (-b - std::sqrt(disc)) / a;
        if (t >= 0.0f && t <= 1.0f && t < best)
        {
            best = t;
            bestNormal = Normalize(m + d * t);
            bestIds = sphere.ids;
        }
    }
    for (const Box& box : m_Boxes)
    {
        // Slabs of the grown box; the entering face gives the normal.
        float enter = 0.0f, leave = 1.0f;
        int axis = -1;
        float sign = 0.0f;
        bool inside = true, miss = false;
        for (int k = 0; k < 3 && !miss; ++k)
        {
            const float lo = box.min[k] - radius, hi = box.max[k] + radius;
            if (from[k] < lo || from[k] > hi)
                inside = false;
            if (std::fabs(d[k]) < 1e-12f)
            {
                miss = from[k] < lo || from[k] > hi;
                continue;
            }
            float t0 = (lo - from[k]) / d[k], t1 = (hi - from[k]) / d[k];
            const float faceSign = d[k] > 0.0f ? -1.0f : 1.0f;
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter)
            {
                enter = t0;
                axis = k;
                sign = faceSign;
            }
            leave = std::min(leave, t1);
            miss = enter > leave;
        }
        if (miss || inside || axis < 0 || enter >= best)
            continue;
        best = enter;
        bestNormal = Vector3f();
        bestNormal[axis] = sign;
        bestIds = box.ids;
    }
    for (const Wall& wall : m_Walls)
    {
        const float s0 = wall.plane.GetDistanceToPoint(from) - radius;
        const float s1 = wall.plane.GetDistanceToPoint(to) - radius;
        if (s0 < 0.0f || s1 >= 0.0f)
            continue;
        const float t = s0 / (s0 - s1);
        if (t < best)
        {
            best = t;
            bestNormal = wall.plane.normal;
            bestIds = wall.ids;
        }
    }
    return best <= 1.0f;
}

int32_t ParticleTestWorld3D::ParticleWorldCollision(const ParticleCollisionQuery* queries, int32_t queryCount,
    ParticleCollisionHit* hits, uint32_t, bool, int32_t maxShapes, int32_t, bool) const
{
    m_Calls.fetch_add(1);
    m_Queries.fetch_add(queryCount);
    if (maxShapes <= 0)
        return 0;
    int32_t written = 0;
    for (int32_t i = 0; i < queryCount; ++i)
    {
        const ParticleCollisionQuery& query = queries[i];
        if (SqrMagnitude(query.to - query.from) <= 1e-12f)
            continue;
        float t;
        Vector3f normal;
        Ids ids;
        if (!Sweep(query.from, query.to, query.radius, t, normal, ids))
            continue;
        hits[written++] = ParticleCollisionHit {
            query.index, query.from + (query.to - query.from) * t, normal, ids.collider, ids.other};
    }
    return written;
}
