#pragma once

#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Player/Modules/IRaycast.h"

#include <atomic>
#include <cstdint>
#include <vector>

// A small 3D world of spheres, axis-aligned boxes and planes that answers the particle sweep the
// way the 3D physics module does: one hit per query, the sphere's centre where it first touches.
// Sweeps against a box treat the box grown by the radius (its corners square). Queries may come
// from several job threads at once; the shapes are fixed while they run.
class ParticleTestWorld3D : public IRaycast
{
public:
    struct Ids
    {
        int32_t collider;
        int32_t other;
    };

    void AddSphere(const Vector3f& center, float radius, Ids ids);
    void AddBox(const Vector3f& min, const Vector3f& max, Ids ids);
    // The solid side is where dot(normal, x) + d < 0.
    void AddPlane(const Plane& plane, Ids ids);

    bool Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const override;
    int32_t ParticleWorldCollision(const ParticleCollisionQuery* queries, int32_t queryCount,
        ParticleCollisionHit* hits, uint32_t layerMask, bool collidesWithDynamic, int32_t maxShapes,
        int32_t triggerInteraction, bool interiorCollisions) const override;

    // Queries answered since construction, and calls made.
    int64_t QueriesSeen() const { return m_Queries.load(); }
    int64_t CallsSeen() const { return m_Calls.load(); }

private:
    struct Sphere
    {
        Vector3f center;
        float radius;
        Ids ids;
    };
    struct Box
    {
        Vector3f min, max;
        Ids ids;
    };
    struct Wall
    {
        Plane plane;
        Ids ids;
    };
    // The earliest touch along from + t (to - from), t in [0, 1], of a sphere of `radius`.
    bool Sweep(const Vector3f& from, const Vector3f& to, float radius, float& t, Vector3f& normal, Ids& ids) const;

    std::vector<Sphere> m_Spheres;
    std::vector<Box> m_Boxes;
    std::vector<Wall> m_Walls;
    mutable std::atomic<int64_t> m_Queries {0};
    mutable std::atomic<int64_t> m_Calls {0};
};
