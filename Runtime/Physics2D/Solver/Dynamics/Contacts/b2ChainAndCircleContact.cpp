/*
 * Collides one segment of a chain with a circle by copying the segment into a temporary edge and
 * running the edge and circle routine. Fixture A must be the chain, since Evaluate casts without a
 * check; b2Contact::Create puts the fixtures in that order.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ChainAndCircleContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"

#include <new>

b2Contact* b2ChainAndCircleContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    void* memory = allocator->Allocate(sizeof(b2ChainAndCircleContact));
    return new (memory) b2ChainAndCircleContact(fixtureA, indexA, fixtureB, indexB);
}

void b2ChainAndCircleContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    // The object was built in pool memory, so its destructor is called by hand. Blocks have no
    // header, so Free needs the same size that Create asked for.
    static_cast<b2ChainAndCircleContact*>(contact)->~b2ChainAndCircleContact();
    allocator->Free(contact, sizeof(b2ChainAndCircleContact));
}

b2ChainAndCircleContact::b2ChainAndCircleContact(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB)
    : b2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void b2ChainAndCircleContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    const b2ChainShape* chain = static_cast<const b2ChainShape*>(m_fixtureA->GetShape());
    b2EdgeShape edge;
    chain->GetChildEdge(&edge, m_indexA);
    b2CollideEdgeAndCircle(manifold, &edge, xfA, static_cast<const b2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
