#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

class Cloth;
class Matrix4x4f;
class Mesh;
struct AABB;

// What other modules ask of the 3D physics module (GetIPhysics; null while it is absent): the
// gravity particles fall by, and the collision meshes a mesh asks for. Collision meshes are the
// module's own objects; callers only hold and return them.
//
// Threads: cooking may run on the loading thread; the rest runs on the main thread.
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    // The physics settings' gravity in world space.
    virtual Vector3f GetGravity() const = 0;
    // A convex (flag true) or triangle collision mesh of the mesh's geometry, or null.
    virtual void* CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, int flags) = 0;
    virtual void ReleaseTriangleMesh(void* collisionMesh) = 0;
    virtual void ReleaseConvexMesh(void* collisionMesh) = 0;
    // A convex (flag true) or triangle mesh from its stored stream form, or null.
    virtual void* CreateMeshFromStream(bool convex, const uint8_t* bytes, size_t byteCount) = 0;
    // Hands a cloth the vertices its skinned renderer prepared this frame, `stride` bytes apart
    // (normals at `normals` when the mesh has them); with `updateState` the cloth's simulation
    // state follows at once.
    virtual void UpdateClothData(
        Cloth* /*cloth*/, const uint8_t* /*vertices*/, const uint8_t* /*normals*/, int /*stride*/, bool /*updateState*/)
    {
    }
    // The cloth's bounds in world space; false when it has none yet.
    virtual bool GetClothBounds(const Cloth* /*cloth*/, AABB& /*bounds*/) const { return false; }
};
