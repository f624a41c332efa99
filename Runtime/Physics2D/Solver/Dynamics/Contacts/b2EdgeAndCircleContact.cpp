/*
 * Builds, tears down and evaluates edge-against-circle contacts, with storage from the block
 * allocator and the collision work passed on to b2CollideEdgeAndCircle.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2EdgeAndCircleContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"

#include <new>

b2Contact* b2EdgeAndCircleContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    // Destroy must free with this same size, so both name the concrete class.
    void* memory = allocator->Allocate(sizeof(b2EdgeAndCircleContact));
    return new (memory) b2EdgeAndCircleContact(fixtureA, indexA, fixtureB, indexB);
}

void b2EdgeAndCircleContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    // Placement new has no matching delete, so the destructor is run by hand before the block goes
    // back.
    static_cast<b2EdgeAndCircleContact*>(contact)->~b2EdgeAndCircleContact();
    allocator->Free(contact, sizeof(b2EdgeAndCircleContact));
}

// Both child indices are dropped and 0 is passed to the base.
b2EdgeAndCircleContact::b2EdgeAndCircleContact(b2Fixture* fixtureA, int32_t, b2Fixture* fixtureB, int32_t)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void b2EdgeAndCircleContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    // The casts are unchecked: fixture A must carry the edge and B the circle.
    b2CollideEdgeAndCircle(manifold, static_cast<const b2EdgeShape*>(m_fixtureA->GetShape()), xfA,
        static_cast<const b2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
