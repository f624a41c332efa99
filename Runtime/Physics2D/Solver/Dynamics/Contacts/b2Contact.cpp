/*
 * Chooses the contact class for a pair of shapes and keeps the pair's state up to date. A table
 * indexed by both shape types, filled on the first Create, holds the functions that make and
 * destroy each kind. Create swaps the fixtures where needed, so that Evaluate finds them in the
 * order it casts to. Update runs Evaluate, carries impulses over from the old manifold, sets the
 * touching flag and then calls the listener. Destroy uses the same table to reach the class that
 * knows the block's size.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ChainAndCircleContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ChainAndPolygonContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2CircleContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2EdgeAndCircleContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2EdgeAndPolygonContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2PolygonAndCircleContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2PolygonContact.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// Static storage starts zeroed, so a pair that is never registered, such as edge against edge,
// keeps a null createFcn and gets no contact.
b2ContactRegister b2Contact::s_registers[b2Shape::e_typeCount][b2Shape::e_typeCount];
bool b2Contact::s_initialized = false;

// The order of the two types decides which shape becomes fixture A, and must agree with the casts
// in that class's Evaluate.
void b2Contact::InitializeRegisters()
{
    AddType(b2CircleContact::Create, b2CircleContact::Destroy, b2Shape::e_circle, b2Shape::e_circle);
    AddType(b2PolygonAndCircleContact::Create, b2PolygonAndCircleContact::Destroy, b2Shape::e_polygon, b2Shape::e_circle);
    AddType(b2PolygonContact::Create, b2PolygonContact::Destroy, b2Shape::e_polygon, b2Shape::e_polygon);
    AddType(b2EdgeAndCircleContact::Create, b2EdgeAndCircleContact::Destroy, b2Shape::e_edge, b2Shape::e_circle);
    AddType(b2EdgeAndPolygonContact::Create, b2EdgeAndPolygonContact::Destroy, b2Shape::e_edge, b2Shape::e_polygon);
    AddType(b2ChainAndCircleContact::Create, b2ChainAndCircleContact::Destroy, b2Shape::e_chain, b2Shape::e_circle);
    AddType(b2ChainAndPolygonContact::Create, b2ChainAndPolygonContact::Destroy, b2Shape::e_chain, b2Shape::e_polygon);
}

void b2Contact::AddType(b2ContactCreateFcn* createFcn, b2ContactDestroyFcn* destroyFcn, b2Shape::Type type1,
    b2Shape::Type type2)
{
    s_registers[type1][type2].createFcn = createFcn;
    s_registers[type1][type2].destroyFcn = destroyFcn;
    s_registers[type1][type2].primary = true;
    // The mirrored entry lets a lookup succeed in either order. For equal types it would be the
    // same cell, and writing it would clear primary.
    if (type1 != type2)
    {
        s_registers[type2][type1].createFcn = createFcn;
        s_registers[type2][type1].destroyFcn = destroyFcn;
        s_registers[type2][type1].primary = false;
    }
}

b2Contact* b2Contact::Create(b2Fixture* fixtureA, int32_t indexA, b2Fixture* fixtureB, int32_t indexB,
    b2BlockAllocator* allocator)
{
    if (!s_initialized)
    {
        InitializeRegisters();
        s_initialized = true;
    }

    const b2Shape::Type type1 = fixtureA->GetType();
    const b2Shape::Type type2 = fixtureB->GetType();
    b2ContactCreateFcn* createFcn = s_registers[type1][type2].createFcn;
    // Callers must expect null here: it means that the two shape types do not collide.
    if (createFcn == nullptr)
        return nullptr;
    if (s_registers[type1][type2].primary)
        return createFcn(fixtureA, indexA, fixtureB, indexB, allocator);
    // A circle given first and a polygon second lands here: the polygon becomes fixture A, and
    // each child index moves with its fixture.
    return createFcn(fixtureB, indexB, fixtureA, indexA, allocator);
}

void b2Contact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    b2Fixture* fixtureA = contact->m_fixtureA;
    b2Fixture* fixtureB = contact->m_fixtureB;
    // A sleeping body may have been resting on this contact, so both bodies wake to react to its
    // loss. Sensors give no support and wake nobody.
    if (contact->m_manifold.pointCount > 0 && !fixtureA->IsSensor() && !fixtureB->IsSensor())
    {
        fixtureA->GetBody()->SetAwake(true);
        fixtureB->GetBody()->SetAwake(true);
    }

    const b2Shape::Type typeA = fixtureA->GetType();
    const b2Shape::Type typeB = fixtureB->GetType();
    s_registers[typeA][typeB].destroyFcn(contact, allocator);
}

b2Contact::b2Contact(b2Fixture* fA, int32_t indexA, b2Fixture* fB, int32_t indexB)
{
    m_flags = e_enabledFlag;
    m_fixtureA = fA;
    m_fixtureB = fB;
    m_indexA = indexA;
    m_indexB = indexB;
    m_manifold.pointCount = 0;
    m_prev = nullptr;
    m_next = nullptr;
    m_nodeA = b2ContactEdge {nullptr, nullptr, nullptr, nullptr};
    m_nodeB = b2ContactEdge {nullptr, nullptr, nullptr, nullptr};
    m_toiCount = 0;
    m_toi = 0.0f;
    // Friction 0.2 and 0.8 mix to sqrt(0.16) = 0.4; restitution 0.1 and 0.5 mix to 0.5.
    m_friction = b2MixFriction(m_fixtureA->m_friction, m_fixtureB->m_friction);
    m_restitution = b2MixRestitution(m_fixtureA->m_restitution, m_fixtureB->m_restitution);
    m_tangentSpeed = 0.0f;
}

void b2Contact::GetWorldManifold(b2WorldManifold* worldManifold) const
{
    const b2Body* bodyA = m_fixtureA->GetBody();
    const b2Body* bodyB = m_fixtureB->GetBody();
    // The manifold dates from the last Update, but the body transforms are read now, so the world
    // points follow bodies that have moved since.
    worldManifold->Initialize(&m_manifold, bodyA->GetTransform(), m_fixtureA->GetShape()->m_radius,
        bodyB->GetTransform(), m_fixtureB->GetShape()->m_radius);
}

void b2Contact::FlagForFiltering()
{
    m_flags |= e_filterFlag;
    m_fixtureA->GetBody()->GetWorld()->m_flags |= b2World::e_filterPending;
}

void b2Contact::Update(b2ContactListener* listener)
{
    // Copied before Evaluate overwrites it; the impulse matching and PreSolve both need the
    // previous points.
    const b2Manifold oldManifold = m_manifold;

    // Whatever disabled the contact last step (the time-of-impact solve, a listener) is undone.
    m_flags |= e_enabledFlag;

    // Read before the flag is rewritten below, since Begin and End are found by comparing the old
    // state with the new one.
    const bool wasTouching = (m_flags & e_touchingFlag) != 0;
    const bool sensor = m_fixtureA->IsSensor() || m_fixtureB->IsSensor();
    b2Body* bodyA = m_fixtureA->GetBody();
    b2Body* bodyB = m_fixtureB->GetBody();
    const b2Transform& xfA = bodyA->GetTransform();
    const b2Transform& xfB = bodyB->GetTransform();

    bool touching;
    if (sensor)
    {
        touching = b2TestOverlap(m_fixtureA->GetShape(), m_indexA, m_fixtureB->GetShape(), m_indexB, xfA, xfB);
        // Sensors never carry manifolds.
        m_manifold.pointCount = 0;
    }
    else
    {
        Evaluate(&m_manifold, xfA, xfB);
        touching = m_manifold.pointCount > 0;

        // Warm start: points that persist, matched by their feature ids, keep their impulses.
        for (int32_t i = 0; i < m_manifold.pointCount; ++i)
        {
            b2ManifoldPoint* mp2 = m_manifold.points + i;
            // Zero is the start for a point without a match. With old ids 7 and 9 and new ids 9
            // and 12, the first new point inherits the impulses of 9 and the second keeps zero.
            mp2->normalImpulse = 0.0f;
            mp2->tangentImpulse = 0.0f;
            const uint32_t id2 = mp2->id.key;
            for (int32_t j = 0; j < oldManifold.pointCount; ++j)
            {
                const b2ManifoldPoint* mp1 = oldManifold.points + j;
                if (mp1->id.key == id2)
                {
                    mp2->normalImpulse = mp1->normalImpulse;
                    mp2->tangentImpulse = mp1->tangentImpulse;
                    break;
                }
            }
        }

        // Gaining and losing touch both change the forces on the bodies, so either one wakes them.
        // Sensor pairs never get here.
        if (touching != wasTouching)
        {
            bodyA->SetAwake(true);
            bodyB->SetAwake(true);
        }
    }

    if (touching)
        m_flags |= e_touchingFlag;
    else
        m_flags &= ~e_touchingFlag;

    // The flag is already up to date, so a listener sees the new state through IsTouching, and
    // contacts stay correct without a listener.
    if (listener == nullptr)
        return;
    if (!wasTouching && touching)
        listener->BeginContact(this);
    if (wasTouching && !touching)
        listener->EndContact(this);
    // Called on every update while touching, after BeginContact on the first. If the listener
    // disables the contact here, that lasts until the next Update enables it again.
    if (!sensor && touching)
        listener->PreSolve(this, &oldManifold);
}
