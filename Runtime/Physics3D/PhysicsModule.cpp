#include "Runtime/Physics3D/PhysicsModule.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/ManagedCollision.h"
#include "Runtime/Player/ModuleInterfaces.h"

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
    const PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, -9.81f, 0.0f);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider& /*capsule*/, float /*height*/)
{
    // No capsule collider class is built yet.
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
    return body != nullptr ? int32_t(body->m_Interpolate) : 0;
}

void* PhysicsModule::CreateCollisionMesh(
    Mesh& /*mesh*/, bool /*convex*/, const Matrix4x4f& /*transform*/, int /*flags*/)
{
    // Collision meshes need cooking, which the kit stand-in does not offer yet.
    return nullptr;
}

bool PhysicsModule::CookCollisionMeshData(
    Mesh& /*mesh*/, bool /*convex*/, int /*targetPlatform*/, dynamic_array<uint8_t>& /*bytes*/)
{
    return false;
}

void PhysicsModule::UpdateClothData(
    Cloth* /*cloth*/, const uint8_t* /*vertices*/, const uint8_t* /*normals*/, int /*stride*/, bool /*updateState*/)
{
    // No cloth class is built yet, so no skinned renderer holds one.
}

void PhysicsModule::ReleaseKitObject(void* /*kitObject*/)
{
    // The module hands out no kit object yet (no meshes, no heightfields).
}

void* PhysicsModule::CreateHeightField(const void* /*description*/)
{
    return nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(void* /*collisionMesh*/) { }

void PhysicsModule::ReleaseConvexMesh(void* /*collisionMesh*/) { }

void* PhysicsModule::CreateMeshFromStream(bool /*convex*/, const uint8_t* /*bytes*/, size_t /*byteCount*/)
{
    return nullptr;
}

void PhysicsModule::FreeMemory(void* block)
{
    ::operator delete(block);
}

void CreatePhysicsModule()
{
    void* memory = MallocLabeled(sizeof(PhysicsModule), 16, kMemPhysics, 0, __FILE__, __LINE__);
    SetIPhysics(new (memory) PhysicsModule());
}

void DestroyPhysicsModule()
{
    IPhysics* module = GetIPhysics();
    if (module == nullptr)
        return;
    // It holds no data: freeing its block is all there is to do.
    FreeLabeled(module, kMemPhysics);
    SetIPhysics(nullptr);
}

namespace
{
void PhysicsModuleRegistered() { }
} // namespace

void RegisterPhysicsModule()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registered.Register(&PhysicsModuleRegistered);
    callbacks.initialize.Register(&CreatePhysicsModule);
    callbacks.cleanup.Register(&DestroyPhysicsModule);
}
