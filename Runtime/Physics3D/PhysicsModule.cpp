/*
 * Forwards the calls of the core's IPhysics interface to the physics manager, bodies, colliders,
 * cloths and the kit's SDK and cooking objects. Collision meshes travel as untyped pointers:
 * cooking fills a MemoryStream, the SDK builds a kit object from it, and the caller later hands
 * that pointer to a release method. RegisterPhysicsModule hooks creation and destruction into the
 * module callbacks, and the module is published through SetIPhysics between those two.
 */
#include "Runtime/Physics3D/PhysicsModule.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxHeightField.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/Cloth.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/Cooking/CollisionMeshData.h"
#include "Runtime/Physics3D/Cooking/MemoryStream.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/ManagedCollision.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

void PhysicsModule::SetRigidbodyState(Rigidbody& body, const RigidbodyState& state)
{
    // A rotation that fails the unit check is logged and skipped; the rest still applies.
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity() const
{
    // Without a manager the caller gets a default of 9.81 downwards along y, so no check is needed
    // before asking.
    const PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, -9.81f, 0.0f);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider& capsule, float height)
{
    capsule.SetHeight(height);
}

ScriptingObjectPtr PhysicsModule::CreateManagedCollision(const ContactPairRecord& record)
{
    return ::CreateManagedCollision(record);
}

int32_t PhysicsModule::GetColliderIntField(Collider& collider)
{
    return collider.m_FirstField;
}

int32_t PhysicsModule::GetPhysicsObjectIntField(Object& object)
{
    // The body's interpolation mode, which the manager reads to pick its interpolation.
    const Rigidbody* body = Object::DynamicCast<Rigidbody>(&object);
    // An object that is not a Rigidbody answers 0, which the caller cannot tell from a body whose
    // mode has the value 0.
    return body != nullptr ? int32_t(body->m_Interpolate) : 0;
}

// Cooks and builds in one go, and returns null when there is no SDK or the cooking fails. The
// convex flag decides the real type behind the returned pointer, so the caller must remember it to
// choose between ReleaseConvexMesh and ReleaseTriangleMesh.
void* PhysicsModule::CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, int flags)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<CollisionMeshSource::SubMeshIndices> subMeshes(kMemTempAlloc);
    const CollisionMeshSource source = MakeCollisionMeshSource(mesh, positions, subMeshes);
    MemoryStream stream(nullptr, 0);
    if (!CookCollisionMesh(source, convex, transform, flags, stream))
        return nullptr;
    return convex ? static_cast<void*>(sdk->createConvexMesh(stream))
                  : static_cast<void*>(sdk->createTriangleMesh(stream));
}

bool PhysicsModule::CookCollisionMeshData(Mesh& mesh, bool convex, int targetPlatform, dynamic_array<uint8_t>& bytes)
{
    physx::PxCooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return false;
    // The cooking object outlives this call, so the target platform is swapped in only for its
    // duration. Each path from here must reach the setParams call at the end, or later users of
    // the object would go on cooking for this target.
    const physx::PxCookingParams saved = cooking->getParams();
    physx::PxCookingParams forTarget = saved;
    forTarget.targetPlatform = targetPlatform;
    cooking->setParams(forTarget);
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<CollisionMeshSource::SubMeshIndices> subMeshes(kMemTempAlloc);
    const CollisionMeshSource source = MakeCollisionMeshSource(mesh, positions, subMeshes);
    MemoryStream stream(nullptr, 0);
    const bool cooked = CookCollisionMesh(source, convex, Matrix4x4f::identity, 0, stream);
    if (cooked)
    {
        // The stream is local, so its bytes are copied into the caller's array before it goes out
        // of scope.
        bytes.resize_uninitialized(stream.GetSize());
        if (stream.GetSize() != 0)
            std::memcpy(bytes.data(), stream.GetData(), stream.GetSize());
    }
    else
    {
        // After a failed cook the caller is left with an empty array rather than whatever it
        // passed in.
        bytes.clear_dealloc();
    }
    cooking->setParams(saved);
    return cooked;
}

void PhysicsModule::UpdateClothData(
    Cloth* cloth, const uint8_t* vertices, const uint8_t* normals, int stride, bool updateState)
{
    if (cloth == nullptr)
        return;
    // The buffers are the renderer's own skinning output, which the cloth writes its result into.
    cloth->UpdateFromSkinnedMesh(const_cast<uint8_t*>(vertices), const_cast<uint8_t*>(normals), stride);
    if (updateState)
        cloth->ReadBackSimulation();
}

bool PhysicsModule::GetClothBounds(const Cloth* cloth, AABB& bounds) const
{
    // When this returns false, bounds has not been written, so the caller must check the result
    // before using it.
    if (cloth == nullptr || cloth->GetKitCloth() == nullptr)
        return false;
    bounds = cloth->GetLocalBounds();
    return true;
}

void PhysicsModule::ReleaseKitObject(void* kitObject)
{
    // Collision meshes and heightfields alike.
    if (kitObject != nullptr)
        static_cast<physx::PxBase*>(kitObject)->release();
}

void* PhysicsModule::CreateHeightField(const void* description)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    if (sdk == nullptr || description == nullptr)
        return nullptr;
    // The cast cannot check the type, so description must point to a PxHeightFieldDesc.
    return sdk->createHeightField(*static_cast<const physx::PxHeightFieldDesc*>(description));
}

void PhysicsModule::ReleaseTriangleMesh(void* collisionMesh)
{
    if (collisionMesh != nullptr)
        static_cast<physx::PxTriangleMesh*>(collisionMesh)->release();
}

void PhysicsModule::ReleaseConvexMesh(void* collisionMesh)
{
    if (collisionMesh != nullptr)
        static_cast<physx::PxConvexMesh*>(collisionMesh)->release();
}

void* PhysicsModule::CreateMeshFromStream(bool convex, const uint8_t* bytes, size_t byteCount)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    // The size is cast to 32 bits for MemoryStream. Without the upper limit, a count of 4294967296
    // would become 0 and a larger one would lose its high bits.
    if (sdk == nullptr || bytes == nullptr || byteCount > UINT32_MAX)
        return nullptr;
    // Only read: the stream never writes into the caller's bytes.
    MemoryStream stream(const_cast<uint8_t*>(bytes), uint32_t(byteCount));
    return convex ? static_cast<void*>(sdk->createConvexMesh(stream))
                  : static_cast<void*>(sdk->createTriangleMesh(stream));
}

// Takes blocks from the global operator new, and null does nothing. Memory from MallocLabeled has
// to go to FreeLabeled instead.
void PhysicsModule::FreeMemory(void* block)
{
    ::operator delete(block);
}

void CreatePhysicsModule()
{
    // The module is built by placement new in a labelled block, so it must be given back through
    // FreeLabeled with the same kMemPhysics label; a plain delete would not match this allocation.
    void* memory = MallocLabeled(sizeof(PhysicsModule), 16, kMemPhysics, 0, __FILE__, __LINE__);
    SetIPhysics(new (memory) PhysicsModule());
}

void DestroyPhysicsModule()
{
    // A second call, or one with no module published, finds null and returns.
    IPhysics* module = GetIPhysics();
    if (module == nullptr)
        return;
    // It holds no data: freeing its block is all there is to do.
    FreeLabeled(module, kMemPhysics);
    // Cleared so that GetIPhysics does not go on handing out the freed block.
    SetIPhysics(nullptr);
}

namespace
{
void PhysicsModuleRegistered() { }
} // namespace

void RegisterPhysicsModule()
{
    // Nothing is created here: the module comes into being when the initialize callbacks run, so
    // registration has to happen before they do.
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registered.Register(&PhysicsModuleRegistered);
    callbacks.initialize.Register(&CreatePhysicsModule);
    callbacks.cleanup.Register(&DestroyPhysicsModule);
}
