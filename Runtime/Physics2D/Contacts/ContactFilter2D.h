#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// Decides which new fixture pairs may collide from the colliders, their layers and the
// manager's ignored pairs; the fixtures' own category, mask and group data are not consulted.
//
// Threads: main thread only (inside the world step).
class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
