/*
 * Collides one segment of a chain with a polygon through the edge and polygon routine, so chains
 * need no collision code of their own here. The casts in Evaluate rely on the chain being fixture
 * A, which the registration order in b2Contact guarantees.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ChainAndPolygonContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include <new>

b2Contact* b2ChainAndPolygonContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    void* memory = allocator->Allocate(sizeof(b2ChainAndPolygonContact));
    return new (memory) b2ChainAndPolygonContact(fixtureA, indexA, fixtureB, indexB);
}

void b2ChainAndPolygonContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    // Only this class knows its real size, which the pool needs to return the block to the right
    // free list; the destructor has to run before that.
    static_cast<b2ChainAndPolygonContact*>(contact)->~b2ChainAndPolygonContact();
    allocator->Free(contact, sizeof(b2ChainAndPolygonContact));
}

b2ChainAndPolygonContact::b2ChainAndPolygonContact(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB)
    : b2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void b2ChainAndPolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    const b2ChainShape* chain = static_cast<const b2ChainShape*>(m_fixtureA->GetShape());
    b2EdgeShape edge;
    // m_indexA selects the segment; the edge is rebuilt on each call and lives only until it
    // returns.
    chain->GetChildEdge(&edge, m_indexA);
    b2CollideEdgeAndPolygon(manifold, &edge, xfA, static_cast<const b2PolygonShape*>(m_fixtureB->GetShape()), xfB);
}
