/*
 * Collides two circles, with creation and destruction in pool memory through the functions that
 * b2Contact registers. Both fixtures have the same shape type, so their order does not matter to
 * the casts in Evaluate.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2CircleContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"

#include <new>

b2Contact* b2CircleContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    void* memory = allocator->Allocate(sizeof(b2CircleContact));
    return new (memory) b2CircleContact(fixtureA, indexA, fixtureB, indexB);
}

void b2CircleContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    static_cast<b2CircleContact*>(contact)->~b2CircleContact();
    allocator->Free(contact, sizeof(b2CircleContact));
}

// A circle has a single child, so the indices passed in are ignored and 0 is stored for both.
b2CircleContact::b2CircleContact(b2Fixture* fixtureA, int32_t, b2Fixture* fixtureB, int32_t)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void b2CircleContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    b2CollideCircles(manifold, static_cast<const b2CircleShape*>(m_fixtureA->GetShape()), xfA,
        static_cast<const b2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
