/*
 * Hooks 2D physics into the engine's start-up by handing over function pointers; RegisterPhysics2D
 * itself builds neither the manager nor the world. The file-local callbacks do the work later: one
 * lists the 2D classes, one ties the manager's creation and destruction to the module callbacks,
 * and one routes collision messages through the IPhysics2D interface.
 */
#include "Runtime/Physics2D/Physics2DRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Physics2D/Joints/HingeJoint2D.h"
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DBindingCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterPhysics2DClasses()
{
    // The settings class carries the life of the physics context, so it is the one class here that
    // also passes a clean-up function.
    RegisterClassCallbacks(Physics2DSettings::kClassID, &Physics2DSettings::RegisterClass,
        &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass);
    RegisterClassCallbacks(Rigidbody2D::kClassID, &Rigidbody2D::RegisterClass, &Rigidbody2D::InitializeClass);
    RegisterClassCallbacks(Collider2D::kClassID, &Collider2D::RegisterClass, &Collider2D::InitializeClass);
    RegisterClassCallbacks(CircleCollider2D::kClassID, &CircleCollider2D::RegisterClass);
    RegisterClassCallbacks(BoxCollider2D::kClassID, &BoxCollider2D::RegisterClass);
    RegisterClassCallbacks(PhysicsMaterial2D::kClassID, &PhysicsMaterial2D::RegisterClass);
    RegisterClassCallbacks(Joint2D::kClassID, &Joint2D::RegisterClass, &Joint2D::InitializeClass);
    RegisterClassCallbacks(AnchoredJoint2D::kClassID, &AnchoredJoint2D::RegisterClass);
    RegisterClassCallbacks(HingeJoint2D::kClassID, &HingeJoint2D::RegisterClass);
    RegisterClassCallbacks(SpringJoint2D::kClassID, &SpringJoint2D::RegisterClass);
}

// Collision messages reach script handlers through the module's Collision2D service.
ScriptingObjectPtr BuildCollision2DThroughModule(const void* record)
{
    // The module is looked up on each call, so a message built while there is no module yields a
    // null object. The record arrives untyped and is dereferenced, so callers must pass a valid
    // ContactRecord2D.
    IPhysics2D* physics = GetIPhysics2D();
    return physics != nullptr ? physics->CreateManagedCollision2D(*static_cast<const ContactRecord2D*>(record)) : nullptr;
}

void RegisterPhysics2DModuleCallbacks()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    // Registered as a pair, so the manager that initialisation creates is destroyed again at
    // clean-up.
    callbacks.initialize.Register(&CreatePhysics2DManager);
    callbacks.cleanup.Register(&DestroyPhysics2DManager);
}
} // namespace

void RegisterPhysics2D()
{
    AddProgramClassRegistration(&RegisterPhysics2DClasses);
    AddProgramModuleRegistration(&RegisterPhysics2DModuleCallbacks);
    AddPhysics2DBindingCalls();
    SetManagedCollision2DBuilder(&BuildCollision2DThroughModule);
}
