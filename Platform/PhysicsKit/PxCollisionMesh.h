#pragma once

#include "Platform/PhysicsKit/PxBase.h"
#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
// The byte streams cooking writes to and mesh creation reads from.
class PxOutputStream
{
public:
    virtual uint32_t write(const void* source, uint32_t count) = 0;

protected:
    ~PxOutputStream() = default;
};

class PxInputStream
{
public:
    // Copies at most `count` bytes and answers how many it copied.
    virtual uint32_t read(void* destination, uint32_t count) = 0;

protected:
    ~PxInputStream() = default;
};

struct PxBoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

constexpr uint16_t kPxMeshFlipNormals = 1;
constexpr uint16_t kPxMesh16BitIndices = 2;
constexpr uint16_t kPxConvexComputeConvex = 4;

struct PxTriangleMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    PxBoundedData materialIndices;
    uint16_t flags = 0;
    float convexEdgeThreshold = 0.0f;
};

struct PxConvexMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    PxBoundedData polygons;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256;
};

// A cooked mesh as the SDK made it from a stream: its points and, for triangle meshes, its
// 16-bit triangles (already flipped when cooking was asked to).
class PxCollisionMesh : public PxBase
{
public:
    const std::vector<PxVec3>& getVertices() const { return m_Vertices; }
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const std::vector<uint16_t>& getTriangles() const { return m_Triangles; }
    uint32_t getNbTriangles() const { return uint32_t(m_Triangles.size() / 3); }
    void release() override;

protected:
    friend class PxPhysics;
    std::vector<PxVec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
};

// Cooking drops degenerate triangles; the remap names each kept triangle's source triangle.
class PxTriangleMesh : public PxCollisionMesh
{
public:
    const uint32_t* getTrianglesRemap() const { return m_Remap.data(); }

private:
    friend class PxPhysics;
    std::vector<uint32_t> m_Remap;
};

class PxConvexMesh : public PxCollisionMesh
{
};

// The stand-in's cooked form, little-endian: magic, version, vertex count, triangle count (0
// for convex meshes), the points as three floats each, then the 16-bit triangle indices. Triangle
// meshes of version 2 end with each triangle's source index (32 bits); version 1 had none, so its
// triangles are their own sources.
constexpr uint32_t kPxTriangleMeshMagic = 0x4D544B52; // "RKTM"
constexpr uint32_t kPxConvexMeshMagic = 0x4D434B52; // "RKCM"
constexpr uint32_t kPxTriangleMeshVersion = 2;
} // namespace physx
