#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The managed classes 2D physics fills for scripts, looked up by name in "RadirEngine.dll". Built
// on first use and again whenever the runtime binds its classes; freed when it drops them.
struct Physics2DManagedTypes
{
    ScriptingClassPtr collision = nullptr; // "Collision2D": its absence is logged
    ScriptingClassPtr contactPoint = nullptr; // "ContactPoint2D", silently null when absent
    ScriptingClassPtr hit = nullptr; // "RaycastHit2D", silently null when absent
};

void LookupPhysics2DManagedTypes(Physics2DManagedTypes& types);
const Physics2DManagedTypes& GetPhysics2DManagedTypes();
