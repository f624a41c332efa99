#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// One wind zone as the external forces module reads it during an update: gathered on the main
// thread before the job, so the job never walks the engine's zone list.
struct alignas(16) WindZoneRecord
{
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    Vector3f position; // world position of the zone
    Vector3f direction; // the zone's forward axis, not normalized
    int32_t mode = kDirectional;
    float radius = 0.0f;
    float strength = 0.0f; // main strength with the pulse applied
};
