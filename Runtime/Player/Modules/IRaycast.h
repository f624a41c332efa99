#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// The ray cast the 3D physics module publishes (GetIRaycast; null while it is absent, which is
// always here). Lens flares ask it whether a collider hides a light.
//
// Threads: called from job workers while the main thread waits; an implementation must allow
// concurrent casts.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // Whether anything in the layers of `layerMask` lies on the ray from `origin` along the unit
    // `direction` within `length`.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const = 0;
};
