#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct ContactPairRecord;

// The managed Collision of a contact record, seen from the side its flipped flag names: the other
// side's body and collider, the relative velocity towards the receiver, and one ContactPoint per
// recorded point. Null when the managed classes are missing.
ScriptingObjectPtr CreateManagedCollision(const ContactPairRecord& record);
