#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct ContactRecord2D;

// The managed Collision2D of a contact record for the side the record's flipped flag names: with
// the flag set, A's handler sees B as the collider and rigid body, the normal from B to A and A's
// velocity relative to B. Null when the managed classes are missing.
ScriptingObjectPtr BuildManagedCollision2D(const ContactRecord2D& record);
