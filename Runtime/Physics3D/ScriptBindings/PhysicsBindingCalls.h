#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Player/Modules/RaycastHit.h"

// Adds the 3D ray-cast internal calls of the "Physics" script class to the engine's list; before
// the scripting runtime starts. Idempotent.
void AddPhysicsBindingCalls();

// A managed "RaycastHit" array of the hits in order, each collider replaced by its managed object;
// null while the runtime has no such class.
ScriptingArrayPtr RaycastHitsToScriptArray(const dynamic_array<RaycastHit>& hits);
