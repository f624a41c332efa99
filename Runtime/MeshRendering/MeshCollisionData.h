#pragma once

#include <cstdint>

class Mesh;

// A mesh's physics collision meshes (convex hull and triangle mesh, objects of the physics
// module), so colliders need not cook them again. A stale holder keeps its objects: colliders
// decide whether to rebuild.
//
// Threads: Create runs where the loader finishes the mesh; the rest on the main thread.
class MeshCollisionData
{
public:
    enum UsageFlags : int32_t
    {
        kUsageConvex = 2,
        kUsageTriangles = 4,
    };

    MeshCollisionData() = default;
    MeshCollisionData(const MeshCollisionData&) = delete;
    MeshCollisionData& operator=(const MeshCollisionData&) = delete;
    ~MeshCollisionData() { Release(); }

    // Cooks each kind the usage flags ask for and the holder lacks (without a physics module, none).
    void Create(Mesh& mesh, int32_t usageFlags);
    void MarkStale();
    // Returns both meshes to the physics module.
    void Release();

    void* GetConvexMesh() const { return m_Convex; }
    void* GetTriangleMesh() const { return m_Triangle; }
    void SetConvexMesh(void* mesh) { m_Convex = mesh; }
    void SetTriangleMesh(void* mesh) { m_Triangle = mesh; }
    bool IsStale() const { return m_Stale; }

private:
    void* m_Convex = nullptr;
    void* m_Triangle = nullptr;
    bool m_Stale = false;
};
