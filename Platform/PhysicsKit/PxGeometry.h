#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>

namespace physx
{
class PxHeightField;
class PxTriangleMesh;

enum class PxGeometryType : int
{
    kSphere = 0,
    kPlane = 1,
    kCapsule = 2, // along the local x axis
    kBox = 3,
    kConvexMesh = 4,
    kTriangleMesh = 5,
    kHeightField = 6,
    kInvalid = -1,
};

// A shape's geometry; the stand-in answers ray casts for spheres, boxes, capsules, triangle meshes
// (unscaled) and heightfields, meshes and heightfields from both faces. A heightfield keeps its
// row, height and column scales in `halfExtents` (x, y, z).
struct PxGeometryHolder
{
    PxGeometryType type = PxGeometryType::kInvalid;
    float radius = 0.0f;
    float halfHeight = 0.0f;
    PxVec3 halfExtents;
    const PxTriangleMesh* mesh = nullptr;
    const PxHeightField* heightField = nullptr;

    static PxGeometryHolder sphere(float r) { return {PxGeometryType::kSphere, r, 0.0f, {}}; }
    static PxGeometryHolder box(const PxVec3& half) { return {PxGeometryType::kBox, 0.0f, 0.0f, half}; }
    static PxGeometryHolder capsule(float r, float halfLength) { return {PxGeometryType::kCapsule, r, halfLength, {}}; }
    static PxGeometryHolder triangleMesh(const PxTriangleMesh& m)
    {
        return {PxGeometryType::kTriangleMesh, 0.0f, 0.0f, {}, &m, nullptr};
    }
    static PxGeometryHolder heightFieldGeometry(
        const PxHeightField& field, float heightScale, float rowScale, float columnScale)
    {
        return {PxGeometryType::kHeightField, 0.0f, 0.0f, {rowScale, heightScale, columnScale}, nullptr, &field};
    }
};

// Hit flags of a ray cast.
constexpr uint32_t kPxHitPosition = 1;
constexpr uint32_t kPxHitNormal = 2;
constexpr uint32_t kPxHitDistance = 4;
constexpr uint32_t kPxHitUV = 8;

struct PxRaycastHit
{
    class PxRigidActor* actor = nullptr;
    class PxShape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
    uint32_t flags = 0;
    PxVec3 position;
    PxVec3 normal;
    float distance = 3.4028235e38f;
    float u = 0.0f;
    float v = 0.0f;
};

// Casts of a single geometry at a world pose.
struct PxGeometryQuery
{
    // The first hit along the unit `direction` within `maxDistance`. An origin inside the geometry
    // hits at distance 0 with the normal against the ray. Mesh hits name the mesh's triangle and
    // its barycentric u and v.
    static bool raycast(const PxVec3& origin, const PxVec3& direction, const PxGeometryHolder& geometry,
        const PxTransform& pose, float maxDistance, PxRaycastHit& hit);
    // The world bounds of the geometry at the pose, as centre and half extents.
    static void getWorldBounds(const PxGeometryHolder& geometry, const PxTransform& pose, PxVec3& centre, PxVec3& half);
};
} // namespace physx
