/*
 * Creates, frees and evaluates contacts between two polygons, leaving the manifold to
 * b2CollidePolygons.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2PolygonContact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include <new>

b2Contact* b2PolygonContact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    // The size must match the one in Destroy; a member added to the class changes both through
    // sizeof.
    void* memory = allocator->Allocate(sizeof(b2PolygonContact));
    return new (memory) b2PolygonContact(fixtureA, indexA, fixtureB, indexB);
}

void b2PolygonContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    static_cast<b2PolygonContact*>(contact)->~b2PolygonContact();
    allocator->Free(contact, sizeof(b2PolygonContact));
}

// Child indices are unnamed because they are unused: the base receives 0 twice.
b2PolygonContact::b2PolygonContact(b2Fixture* fixtureA, int32_t, b2Fixture* fixtureB, int32_t)
    : b2Contact(fixtureA, 0, fixtureB, 0)
{
}

void b2PolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    // Both shapes are cast unchecked, so each fixture must hold a polygon.
    b2CollidePolygons(manifold, static_cast<const b2PolygonShape*>(m_fixtureA->GetShape()), xfA,
        static_cast<const b2PolygonShape*>(m_fixtureB->GetShape()), xfB);
}
