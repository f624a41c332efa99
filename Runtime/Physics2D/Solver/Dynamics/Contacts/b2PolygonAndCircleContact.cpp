/*
 * Manages the life of polygon-against-circle contacts in block allocator memory and computes their
 * manifolds with b2CollidePolygonAndCircle.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2PolygonAndCircleContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include <new>

b2Contact* b2PolygonAndCircleContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    // Raw storage only; the object starts its life in the placement new below.
    void* memory = allocator->Allocate(sizeof(b2PolygonAndCircleContact));
    return new (memory) b2PolygonAndCircleContact(fixtureA, indexA, fixtureB, indexB);
}

// Destruction comes first, then the release, as the memory may be reused once it is freed.
void b2PolygonAndCircleContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    static_cast<b2PolygonAndCircleContact*>(contact)->~b2PolygonAndCircleContact();
    allocator->Free(contact, sizeof(b2PolygonAndCircleContact));
}

// Both fixtures are registered with child 0, whatever indices Create was given.
b2PolygonAndCircleContact::b2PolygonAndCircleContact(b2Fixture* fixtureA, int32_t, b2Fixture* fixtureB, int32_t)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void b2PolygonAndCircleContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    // The polygon has to be on fixture A and the circle on B, or the static casts read the wrong
    // shape type.
    b2CollidePolygonAndCircle(manifold, static_cast<const b2PolygonShape*>(m_fixtureA->GetShape()), xfA,
        static_cast<const b2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
