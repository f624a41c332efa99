#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector2f.h"

// What a module that works in world or local space needs to bring its vectors into the system's
// simulation space. systemInWorld is the negation of the system's "moveWithTransform"; the two
// matrices are the emitter's of the current update. Only the 3x3 part is used.
struct ParticleModuleSpace
{
    bool applies = false;
    Matrix4x4f toSystem;
    // The other matrix of the two: from the system's space into the module's.
    Matrix4x4f toModule;
};

// applies when the flags differ; toSystem is localToWorld for a world-space system (the module's
// vectors are local) and worldToLocal for a local-space one; both identity when they agree.
ParticleModuleSpace GetSpaceTransformPair(
    bool systemInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal);

// The first half of the pair.
inline ParticleModuleSpace GetSpaceTransform(
    bool systemInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal)
{
    return GetSpaceTransformPair(systemInWorld, moduleInWorld, localToWorld, worldToLocal);
}

// Maps a speed v to v * scale + offset, which the caller clamps to [0, 1]: range.x to 0, range.y to 1.
struct RangeScaleOffset
{
    float scale;
    float offset;
};
inline RangeScaleOffset GetRangeScaleOffset(const Vector2f& range)
{
    const float scale = 1.0f / (range.y - range.x);
    return {scale, -range.x * scale};
}
