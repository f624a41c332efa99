#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// What a program calls to have 3D physics: once, before the engine starts. The manager's class
// initializer starts the kit; the abstract Collider and Rigidbody join the class list.
void RegisterPhysics3D();
// The builder RegisterPhysics3D installs for script collision arguments: the module's
// CreateManagedCollision, or null without the module.
ScriptingObjectPtr BuildManagedCollisionThroughModule(const void* record);
