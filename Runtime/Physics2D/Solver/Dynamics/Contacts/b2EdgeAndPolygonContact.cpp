/*
 * Creates and destroys edge-against-polygon contacts in allocator blocks and fills their manifolds
 * through b2CollideEdgeAndPolygon.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2EdgeAndPolygonContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include <new>

// Fixture order matters here, since Evaluate later casts A's shape to an edge and B's to a polygon
// without a check.
b2Contact* b2EdgeAndPolygonContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    void* memory = allocator->Allocate(sizeof(b2EdgeAndPolygonContact));
    return new (memory) b2EdgeAndPolygonContact(fixtureA, indexA, fixtureB, indexB);
}

// The contact must have come from Create of this class, because the cast and the freed size both
// assume it.
void b2EdgeAndPolygonContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    static_cast<b2EdgeAndPolygonContact*>(contact)->~b2EdgeAndPolygonContact();
    allocator->Free(contact, sizeof(b2EdgeAndPolygonContact));
}

// The index arguments are ignored; the base gets child 0 for both fixtures.
b2EdgeAndPolygonContact::b2EdgeAndPolygonContact(b2Fixture* fixtureA, int32_t, b2Fixture* fixtureB, int32_t)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void b2EdgeAndPolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    b2CollideEdgeAndPolygon(manifold, static_cast<const b2EdgeShape*>(m_fixtureA->GetShape()), xfA,
        static_cast<const b2PolygonShape*>(m_fixtureB->GetShape()), xfB);
}
