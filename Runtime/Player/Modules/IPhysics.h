#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

// What other modules ask of the 3D physics module (GetIPhysics; null while it is absent).
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    // The physics settings' gravity in world space.
    virtual Vector3f GetGravity() const = 0;
};
