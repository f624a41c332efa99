#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The managed classes 3D physics fills for scripts, looked up by name in "RadirEngine.dll". Built
// on first use and again whenever the runtime binds its classes; freed when it drops them.
struct PhysicsManagedTypes
{
    ScriptingClassPtr clothSphereColliderPair = nullptr; // silently null when absent
    ScriptingClassPtr collision = nullptr; // its absence is logged
    ScriptingClassPtr contactPoint = nullptr; // silently null when absent
    ScriptingClassPtr controllerColliderHit = nullptr; // its absence is logged
    ScriptingClassPtr raycastHit = nullptr; // silently null when absent
};

void LookupPhysicsManagedTypes(PhysicsManagedTypes& types);
const PhysicsManagedTypes& GetPhysicsManagedTypes();
// Frees the table; the next use builds it again.
void ClearPhysicsManagedTypes();
