#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CapsuleCollider;
class Cloth;
class Collider;
class Matrix4x4f;
class Mesh;
class Object;
class Rigidbody;
struct AABB;
struct ContactPairRecord;

// A body's pose and velocities as the network view's state synchronisation exchanges them.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};
static_assert(sizeof(RigidbodyState) == 52, "exchanged as 52 bytes without gaps");

// What other modules ask of the 3D physics module (GetIPhysics; null while it is absent). The
// slots and their order are fixed (the comments give each slot's number); kit objects (collision
// meshes, heightfields) are the module's own, callers only hold and return them.
//
// No virtual destructor: the module frees its object with the physics label without running one.
// Threads: cooking may run on the loading thread; the rest runs on the main thread.
class IPhysics
{
public:
    // 0: position, rotation (unit-length check), velocity, then angular velocity.
    virtual void SetRigidbodyState(Rigidbody& /*body*/, const RigidbodyState& /*state*/) { }
    // 1: the actor's pose and velocities.
    virtual void GetRigidbodyState(Rigidbody& /*body*/, RigidbodyState& /*state*/) { }
    // 2
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& /*body*/) { return Vector3f(0.0f, 0.0f, 0.0f); }
    // 3: the physics settings' gravity in world space.
    virtual Vector3f GetGravity() const = 0;
    // 4
    virtual void SetCapsuleHeight(CapsuleCollider& /*capsule*/, float /*height*/) { }
    // 5: the managed Collision of a contact record, seen from the side its flipped flag names.
    virtual ScriptingObjectPtr CreateManagedCollision(const ContactPairRecord& /*record*/) { return nullptr; }
    // 6, 7: int fields of the collider and of a physics object; nothing here calls them.
    virtual int32_t GetColliderIntField(Collider& /*collider*/) { return 0; }
    virtual int32_t GetPhysicsObjectIntField(Object& /*object*/) { return 0; }
    // 8: a convex (flag true) or triangle collision mesh of the mesh's geometry, or null.
    virtual void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, int flags) = 0;
    // 9: the cooked stream form of the mesh's collision mesh; false when cooking fails.
    virtual bool CookCollisionMeshData(
        Mesh& /*mesh*/, bool /*convex*/, int /*targetPlatform*/, dynamic_array<uint8_t>& /*bytes*/)
    {
        return false;
    }
    // 10: hands a cloth the vertices its skinned renderer prepared this frame, `stride` bytes
    // apart (normals at `normals` when the mesh has them); with `updateState` the cloth's
    // simulation state follows at once.
    virtual void UpdateClothData(
        Cloth* /*cloth*/, const uint8_t* /*vertices*/, const uint8_t* /*normals*/, int /*stride*/, bool /*updateState*/)
    {
    }
    // 11: releases any kit object the module handed out.
    virtual void ReleaseKitObject(void* /*kitObject*/) { }
    // 12: a kit heightfield of the description, or null.
    virtual void* CreateHeightField(const void* /*description*/) { return nullptr; }
    // 13, 14
    virtual void ReleaseTriangleMesh(void* collisionMesh) = 0;
    virtual void ReleaseConvexMesh(void* collisionMesh) = 0;
    // 15: a convex (flag true) or triangle mesh from its stored stream form, or null.
    virtual void* CreateMeshFromStream(bool convex, const uint8_t* bytes, size_t byteCount) = 0;
    // 16: frees a block of the ordinary operator new; null is ignored.
    virtual void FreeMemory(void* block) { ::operator delete(block); }

    // Past the fixed slots: the cloth's bounds in world space; false when it has none yet.
    virtual bool GetClothBounds(const Cloth* /*cloth*/, AABB& /*bounds*/) const { return false; }

protected:
    ~IPhysics() = default;
};
