#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// The records of the particle world-collision batch, one pair for both physics flavours
// (IRaycast::ParticleWorldCollision, IPhysics2D::ParticleWorldCollision2D). Positions are world space.

// One particle's swept sphere: from where it was to where it is.
struct ParticleCollisionQuery
{
    uint32_t index; // row offset inside the queried window
    Vector3f from;
    Vector3f to;
    float radius;
};
static_assert(sizeof(ParticleCollisionQuery) == 32);

// A hit written by the physics module; the ids are instance ids.
struct ParticleCollisionHit
{
    uint32_t queryIndex; // the query's `index`
    Vector3f point;
    Vector3f normal;
    int32_t colliderId;
    int32_t otherId; // the rigid body's, or the collider's when it has none
};
static_assert(sizeof(ParticleCollisionHit) == 36);

// The 3D physics module's name for the hit record.
using ParticleWorldHit = ParticleCollisionHit;
