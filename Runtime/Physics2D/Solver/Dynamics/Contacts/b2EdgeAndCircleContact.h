#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"

// A contact between an edge (fixture A) and a circle (fixture B).
class b2EdgeAndCircleContact : public b2Contact
{
public:
    static b2Contact* Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
        b2BlockAllocator* allocator);
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator);

    b2EdgeAndCircleContact(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB);

    void Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB) override;
};
