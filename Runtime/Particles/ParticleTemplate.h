#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// One particle to append, in the 112-byte layout the script API's emit call passes through.
struct ParticleTemplate
{
    Vector3f position;
    Vector3f velocity;
    uint8_t unusedBeforeAxis[24] = {};
    Vector3f axisOfRotation;
    Vector3f rotation;
    Vector3f rotationalSpeed;
    float size = 0.0f;
    ColorRGBA32 color;
    uint32_t randomSeed = 0;
    float lifetime = 0.0f; // remaining
    float startLifetime = 0.0f;
    uint8_t unusedAfterLifetime[8] = {};
};
static_assert(sizeof(ParticleTemplate) == 112, "the script API's emit call passes this layout");
