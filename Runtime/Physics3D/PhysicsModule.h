#pragma once

#include "Runtime/Player/Modules/IPhysics.h"

// The 3D physics module as the rest of the engine reaches it: published as the core's IPhysics
// from engine initialisation to engine clean-up. It holds no data.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() const override;
    void SetCapsuleHeight(CapsuleCollider& capsule, float height) override;
    ScriptingObjectPtr CreateManagedCollision(const ContactPairRecord& record) override;
    int32_t GetColliderIntField(Collider& collider) override;
    int32_t GetPhysicsObjectIntField(Object& object) override;
    void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, int flags) override;
    bool CookCollisionMeshData(Mesh& mesh, bool convex, int targetPlatform, dynamic_array<uint8_t>& bytes) override;
    void UpdateClothData(
        Cloth* cloth, const uint8_t* vertices, const uint8_t* normals, int stride, bool updateState) override;
    void ReleaseKitObject(void* kitObject) override;
    void* CreateHeightField(const void* description) override;
    void ReleaseTriangleMesh(void* collisionMesh) override;
    void ReleaseConvexMesh(void* collisionMesh) override;
    void* CreateMeshFromStream(bool convex, const uint8_t* bytes, size_t byteCount) override;
    void FreeMemory(void* block) override;
    bool GetClothBounds(const Cloth* cloth, AABB& bounds) const override;
};

// Engine initialisation: the module, allocated with the physics label, becomes the core's IPhysics.
void CreatePhysicsModule();
// Engine clean-up: frees it with the physics label (no destructor runs) and clears the pointer.
void DestroyPhysicsModule();
// Adds the two above, and the empty entry every module adds, to the module callback arrays.
void RegisterPhysicsModule();
