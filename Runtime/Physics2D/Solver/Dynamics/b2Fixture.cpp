/*
 * Binds a shape to a body and mirrors each child of the shape as a proxy in the broad phase.
 * Create clones the shape and reserves the proxy array, CreateProxies and DestroyProxies fill and
 * empty the slots as the body turns active or inactive, and Synchronize moves them with the body.
 * The proxies must be out of the broad phase before Destroy frees the array, since the broad phase
 * holds pointers into it.
 */
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

#include "Runtime/Physics2D/Solver/Collision/b2BroadPhase.h"
#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

b2Fixture::b2Fixture()
{
    m_density = 0.0f;
    m_next = nullptr;
    m_body = nullptr;
    m_shape = nullptr;
    m_friction = 0.0f;
    m_restitution = 0.0f;
    m_proxies = nullptr;
    m_proxyCount = 0;
    m_isSensor = false;
    m_userData = nullptr;
}

void b2Fixture::Create(b2BlockAllocator* allocator, b2Body* body, const b2FixtureDef* def)
{
    m_userData = def->userData;
    m_friction = def->friction;
    m_restitution = def->restitution;
    m_body = body;
    m_next = nullptr;
    m_filter = def->filter;
    m_isSensor = def->isSensor;
    // The fixture owns this clone, so the shape in the definition stays the caller's.
    m_shape = def->shape->Clone(allocator);

    const int32_t childCount = m_shape->GetChildCount();
    // The array has one slot for each child from the start, so activating the body again needs no
    // new allocation.
    m_proxies = static_cast<b2FixtureProxy*>(allocator->Allocate(childCount * static_cast<int32_t>(sizeof(b2FixtureProxy))));
    for (int32_t i = 0; i < childCount; ++i)
    {
        m_proxies[i].fixture = nullptr;
        m_proxies[i].proxyId = b2BroadPhase::e_nullProxy;
    }
    // Counts the proxies in the broad phase, not the slots, so it stays 0 while the body is
    // inactive.
    m_proxyCount = 0;
    m_density = def->density;
}

void b2Fixture::Destroy(b2BlockAllocator* allocator)
{
    // The size is taken from the child count, as in Create, because m_proxyCount is already 0 once
    // the proxies are destroyed.
    const int32_t childCount = m_shape->GetChildCount();
    allocator->Free(m_proxies, childCount * static_cast<int32_t>(sizeof(b2FixtureProxy)));
    m_proxies = nullptr;

    // Free needs the size of the concrete class, which is looked up by type while the shape is
    // still alive.
    int32_t size = 0;
    switch (m_shape->GetType())
    {
    case b2Shape::e_circle:
        size = sizeof(b2CircleShape);
        break;
    case b2Shape::e_edge:
        size = sizeof(b2EdgeShape);
        break;
    case b2Shape::e_polygon:
        size = sizeof(b2PolygonShape);
        break;
    case b2Shape::e_chain:
        size = sizeof(b2ChainShape);
        break;
    default:
        break;
    }
    m_shape->~b2Shape();
    allocator->Free(m_shape, size);
    m_shape = nullptr;
}

void b2Fixture::CreateProxies(b2BroadPhase* broadPhase, const b2Transform& xf)
{
    m_proxyCount = m_shape->GetChildCount();
    for (int32_t i = 0; i < m_proxyCount; ++i)
    {
        b2FixtureProxy* proxy = m_proxies + i;
        m_shape->ComputeAABB(&proxy->aabb, xf, i);
        // The slot's address becomes the proxy's user data; AddPair gets it back and reads the
        // fixture and child index from it.
        proxy->proxyId = broadPhase->CreateProxy(proxy->aabb, proxy);
        proxy->fixture = this;
        proxy->childIndex = i;
    }
}

void b2Fixture::DestroyProxies(b2BroadPhase* broadPhase)
{
    for (int32_t i = 0; i < m_proxyCount; ++i)
    {
        broadPhase->DestroyProxy(m_proxies[i].proxyId);
        m_proxies[i].proxyId = b2BroadPhase::e_nullProxy;
    }
    m_proxyCount = 0;
}

void b2Fixture::Synchronize(b2BroadPhase* broadPhase, const b2Transform& transform1, const b2Transform& transform2)
{
    if (m_proxyCount == 0)
        return;
    for (int32_t i = 0; i < m_proxyCount; ++i)
    {
        b2FixtureProxy* proxy = m_proxies + i;
        b2AABB aabb1, aabb2;
        m_shape->ComputeAABB(&aabb1, transform1, proxy->childIndex);
        m_shape->ComputeAABB(&aabb2, transform2, proxy->childIndex);
        // The box spans both placements: a child that covers x from 0 to 1 and then from 3 to 4
        // gets a box from 0 to 4, with a displacement of 3. With equal transforms it is simply the
        // current box.
        proxy->aabb.Combine(aabb1, aabb2);
        const b2Vec2 displacement = transform2.p - transform1.p;
        broadPhase->MoveProxy(proxy->proxyId, proxy->aabb, displacement);
    }
}

// Applies a changed filter in two ways: existing contacts are flagged for Collide to test again,
// and the proxies are touched so that pairs rejected earlier can be reported again.
void b2Fixture::Refilter()
{
    if (m_body == nullptr)
        return;

    for (b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next)
    {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() == this || contact->GetFixtureB() == this)
            contact->FlagForFiltering();
    }

    b2World* world = m_body->GetWorld();
    if (world == nullptr)
        return;
    b2BroadPhase* broadPhase = &world->m_contactManager.m_broadPhase;
    for (int32_t i = 0; i < m_proxyCount; ++i)
        broadPhase->TouchProxy(m_proxies[i].proxyId);
}
