/*
 * Connects 3D physics to the rest of the program. RegisterPhysics3D hands over callbacks for class
 * and module registration, installs the builder of managed collision objects and adds the script
 * binding calls. The builder looks up the physics interface at each call, so it can be installed
 * before that interface exists.
 */
#include "Runtime/Physics3D/Physics3DRegistration.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsModule.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/PhysicsBindingCalls.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterPhysics3DClasses()
{
    // The last argument is the class cleanup, which PhysicsManager and Collider supply and
    // Rigidbody leaves out.
    RegisterClassCallbacks(PhysicsManager::kClassID, &PhysicsManager::RegisterClass, &PhysicsManager::InitializeClass,
        nullptr, &PhysicsManager::CleanupClass);
    RegisterClassCallbacks(Rigidbody::kClassID, &Rigidbody::RegisterClass, &Rigidbody::InitializeClass);
    RegisterClassCallbacks(
        Collider::kClassID, &Collider::RegisterClass, &Collider::InitializeClass, nullptr, &Collider::CleanupClass);
}
} // namespace

// Collision messages reach script handlers through the module's Collision service.
ScriptingObjectPtr BuildManagedCollisionThroughModule(const void* record)
{
    // The untyped pointer must refer to a ContactPairRecord, as the cast checks nothing. With no
    // physics interface published, the result is null.
    IPhysics* physics = GetIPhysics();
    return physics != nullptr ? physics->CreateManagedCollision(*static_cast<const ContactPairRecord*>(record))
                              : nullptr;
}

void RegisterPhysics3D()
{
    AddProgramClassRegistration(&RegisterPhysics3DClasses);
    AddProgramModuleRegistration(&RegisterPhysicsModule);
    SetManagedCollisionBuilder(&BuildManagedCollisionThroughModule);
    AddPhysicsBindingCalls();
}
