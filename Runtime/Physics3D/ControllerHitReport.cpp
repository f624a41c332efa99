/*
 * Turns the kit's controller hits into records and owns the single controller manager of the
 * physics scene. Both hit callbacks end in RecordHit, which queues a record without sending a
 * message. Create, release and recreate all work on one global pointer, whose null value means
 * that no manager exists.
 */
#include "Runtime/Physics3D/ControllerHitReport.h"

#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/ControllerFilterCallback.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"

namespace
{
physx::PxControllerManager* gControllerManager = nullptr;
} // namespace

void ControllerHitReport::OnShapeHit(const physx::PxControllerShapeHit& hit)
{
    // The other object is the shape's user data, which for a collider's shape is the collider;
    // without a shape it is null.
    RecordHit(hit, hit.shape != nullptr ? static_cast<Object*>(hit.shape->userData) : nullptr);
}

void ControllerHitReport::OnControllerHit(const physx::PxControllersHit& hit)
{
    RecordHit(hit, hit.other != nullptr ? static_cast<Object*>(hit.other->userData) : nullptr);
}

void ControllerHitReport::RecordHit(const physx::PxControllerHit& hit, Object* other)
{
    auto* owner = hit.controller != nullptr ? static_cast<Radir::Component*>(hit.controller->userData) : nullptr;
    Radir::GameObject* gameObject = owner != nullptr ? owner->GetGameObjectPtr() : nullptr;
    // Hits are stored only if the owner's game object handles the message, so others cost no
    // record.
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
        return;
    ControllerHitRecord& record = m_Records.emplace_back();
    record.other = other;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = ToVector3f(hit.worldNormal);
    record.moveDirection = ToVector3f(hit.dir);
    record.moveLength = hit.length;
}

physx::PxControllerManager* GetControllerManager()
{
    return gControllerManager;
}

void CreateControllerManager()
{
    physx::PxScene* scene = GetPhysicsScene();
    // Needs a scene, and keeps an existing manager instead of making a second.
    if (scene != nullptr && gControllerManager == nullptr)
        gControllerManager = physx::PxCreateControllerManager(*scene);
}

void ReleaseControllerManager()
{
    if (gControllerManager == nullptr)
        return;
    gControllerManager->release();
    // Reset so that a later create makes a new manager and a repeated release does nothing.
    gControllerManager = nullptr;
}

void RecreateControllerManager()
{
    // Replaces an existing manager only; it never makes the first one.
    if (gControllerManager == nullptr)
        return;
    ReleaseControllerManager();
    CreateControllerManager();
}

ControllerFilterCallback& GetControllerFilterCallback()
{
    static ControllerFilterCallback filter;
    return filter;
}

ControllerHitReport& GetControllerHitReport()
{
    // Built on the first call and shared by all later callers, so its records gather in one place.
    static ControllerHitReport report;
    return report;
}
