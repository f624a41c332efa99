/*
 * Creates bodies and changes their fixtures, mass, placement, type and flags. The transform, the
 * sweep and the fixtures' broad-phase proxies describe the same placement, so a method that moves
 * the body updates them together. Mass comes from the fixtures and the owner through
 * ResetMassData, which runs after a change of type or fixed rotation, and after fixture changes
 * unless the caller defers it. Contacts are torn down here through the world's contact manager,
 * while new ones come from a later pair search. Adding or removing fixtures, teleporting and
 * changing the type do nothing while the world is locked.
 */
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include <new>

namespace
{
// Automatic mass is clamped to this range before the owner receives it: fixtures that sum to
// 0.00001 give 0.0001.
constexpr float kAutoMassMinimum = 0.0001f;
constexpr float kAutoMassMaximum = 1000000.0f;
} // namespace

b2Body::b2Body(const b2BodyDef* def, b2World* world)
{
    m_flags = 0;
    if (def->bullet)
        m_flags |= e_bulletFlag;
    if (def->fixedRotation)
        m_flags |= e_fixedRotationFlag;
    if (def->allowSleep)
        m_flags |= e_autoSleepFlag;
    if (def->awake)
        m_flags |= e_awakeFlag;
    if (def->active)
        m_flags |= e_activeFlag;

    m_world = world;
    m_islandIndex = 0;

    m_xf.p = def->position;
    m_xf.q.Set(def->angle);

    // The centre of mass starts at the body's origin, so c0, c and the position agree until a mass
    // reset moves the centre.
    m_sweep.localCenter.SetZero();
    m_sweep.c0 = m_xf.p;
    m_sweep.c = m_xf.p;
    m_sweep.a0 = def->angle;
    m_sweep.a = def->angle;
    m_sweep.alpha0 = 0.0f;

    m_jointList = nullptr;
    m_contactList = nullptr;
    m_prev = nullptr;
    m_next = nullptr;

    m_linearVelocity = def->linearVelocity;
    m_angularVelocity = def->angularVelocity;
    m_linearDamping = def->linearDamping;
    m_angularDamping = def->angularDamping;
    m_gravityScale = def->gravityScale;

    m_force.SetZero();
    m_torque = 0.0f;
    m_sleepTime = 0.0f;

    m_type = def->type;
    if (m_type == b2_dynamicBody)
    {
        // A dynamic body has mass 1 until a reset works out the real one. For the other types an
        // inverse mass of 0 means that no impulse can change their velocity.
        m_mass = 1.0f;
        m_invMass = 1.0f;
    }
    else
    {
        m_mass = 0.0f;
        m_invMass = 0.0f;
    }
    m_I = 0.0f;
    m_invI = 0.0f;

    m_userData = def->userData;
    m_owner = def->owner;
    m_fixtureList = nullptr;
    m_fixtureCount = 0;
}

b2Fixture* b2Body::CreateFixture(const b2FixtureDef* def, bool resetMass)
{
    if (m_world->IsLocked())
        return nullptr;

    b2BlockAllocator* allocator = &m_world->m_blockAllocator;
    void* memory = allocator->Allocate(sizeof(b2Fixture));
    // The allocator returns raw memory, so the fixture is constructed in place, and DestroyFixture
    // calls the destructor by hand before it frees the block.
    b2Fixture* fixture = new (memory) b2Fixture;
    fixture->Create(allocator, this, def);

    // An inactive body keeps its fixtures out of the broad phase; SetActive(true) creates their
    // proxies later.
    if (m_flags & e_activeFlag)
        fixture->CreateProxies(&m_world->m_contactManager.m_broadPhase, m_xf);

    fixture->m_next = m_fixtureList;
    m_fixtureList = fixture;
    ++m_fixtureCount;
    fixture->m_body = this;

    if (resetMass && fixture->m_density > 0.0f)
        ResetMassData();

    // The next step searches pairs before it updates contacts.
    m_world->m_flags |= b2World::e_newFixture;
    return fixture;
}

// Unlinks the fixture, then removes its contacts, its proxies, its shape and its memory, in that
// order. The contacts must go while m_body is still set, because the contact manager reaches the
// body through the fixture.
void b2Body::DestroyFixture(b2Fixture* fixture, bool resetMass)
{
    if (fixture == nullptr || fixture->m_body != this || m_world->IsLocked())
        return;

    // node points at the link that leads to the fixture, either the list head or a neighbour's
    // m_next, so removing the first fixture needs no special case.
    b2Fixture** node = &m_fixtureList;
    bool found = false;
    while (*node != nullptr)
    {
        if (*node == fixture)
        {
            *node = fixture->m_next;
            found = true;
            break;
        }
        node = &(*node)->m_next;
    }
    if (!found)
        return;

    b2ContactEdge* edge = m_contactList;
    while (edge)
    {
        // The edge is stored inside the contact, so the next edge is read before Destroy frees it.
        b2Contact* c = edge->contact;
        edge = edge->next;
        if (fixture == c->GetFixtureA() || fixture == c->GetFixtureB())
            m_world->m_contactManager.Destroy(c);
    }

    b2BlockAllocator* allocator = &m_world->m_blockAllocator;
    if (m_flags & e_activeFlag)
        fixture->DestroyProxies(&m_world->m_contactManager.m_broadPhase);

    fixture->Destroy(allocator);
    fixture->m_body = nullptr;
    fixture->m_next = nullptr;
    fixture->~b2Fixture();
    allocator->Free(fixture, sizeof(b2Fixture));
    --m_fixtureCount;

    if (resetMass)
        ResetMassData();
}

// The owner's mass is the body's mass: the fixtures' densities only place the centre of mass and
// shape the inertia (scaled to the owner's mass), or give the mass itself with automatic mass.
void b2Body::ResetMassData()
{
    // Static and kinematic bodies keep these zeros, which makes them immovable to impulses.
    m_mass = 0.0f;
    m_invMass = 0.0f;
    m_I = 0.0f;
    m_invI = 0.0f;
    m_sweep.localCenter.SetZero();

    if (m_type == b2_staticBody || m_type == b2_kinematicBody)
    {
        m_sweep.c0 = m_xf.p;
        m_sweep.c = m_xf.p;
        m_sweep.a0 = m_sweep.a;
        return;
    }

    b2Vec2 localCenter(0.0f, 0.0f);
    float summedInertia = 0.0f;
    for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
    {
        // Sensors never add mass.
        if (f->m_density == 0.0f || f->m_isSensor)
            continue;
        b2MassData massData;
        f->GetShape()->ComputeMass(&massData, f->m_density);
        // The centre is summed weighted by mass and divided afterwards: masses 2 at x = 0 and 1 at
        // x = 3 give 3 / 3, a centre at x = 1.
        m_mass += massData.mass;
        localCenter += massData.mass * massData.center;
        summedInertia += massData.I;
    }

    if (m_mass > 0.0f)
    {
        m_invMass = 1.0f / m_mass;
        localCenter *= m_invMass;
    }
    else
    {
        // A dynamic body with no fixture that has mass falls back to mass 1 at its origin, so the
        // divisions below have a nonzero computed mass.
        m_mass = 1.0f;
        m_invMass = 1.0f;
        localCenter.SetZero();
    }

    float computedMass = m_mass;
    if (m_owner != nullptr && m_owner->UsesAutoMass())
    {
        computedMass = b2Clamp(computedMass, kAutoMassMinimum, kAutoMassMaximum);
        m_mass = computedMass;
        // The owner must get the new mass before GetMass is called below, which reads it back as
        // the body's mass.
        m_owner->SetMassFromSolver(computedMass);
    }
    // Without an owner the fixtures decide the mass alone.
    const float ownerMass = m_owner != nullptr ? m_owner->GetMass() : computedMass;

    float explicitInertia = 0.0f;
    const bool hasExplicitInertia = m_owner != nullptr && m_owner->GetExplicitInertia(&explicitInertia);

    if (m_flags & e_fixedRotationFlag)
    {
        m_mass = ownerMass;
        m_invMass = 1.0f / m_mass;
        // Zero inverse inertia keeps impulses from turning the body, whatever its fixtures or an
        // explicit inertia would give.
        m_I = 0.0f;
        m_invI = 0.0f;
    }
    else
    {
        // The inertia about the centre; for thin or off-centre shapes float error can take it to
        // 0 or below, which is treated as no inertia at all rather than inverted.
        const float centralInertia =
            summedInertia > 0.0f ? summedInertia - computedMass * b2Dot(localCenter, localCenter) : 0.0f;
        // Inertia grows in proportion to mass, so the fixtures' value is scaled to the owner's
        // mass: fixtures of mass 2 with inertia 0.5 under an owner of mass 10 give 10 / 2 * 0.5 =
        // 2.5. An explicit inertia is taken unscaled.
        if (centralInertia > 0.0f)
            m_I = hasExplicitInertia ? explicitInertia : (ownerMass / computedMass) * centralInertia;
        else
            m_I = hasExplicitInertia ? explicitInertia : 1.0f;
        m_mass = ownerMass;
        m_invI = 1.0f / m_I;
        m_invMass = 1.0f / m_mass;
    }

    b2Vec2 explicitCenter;
    if (m_owner != nullptr && m_owner->GetExplicitCenterOfMass(&explicitCenter))
        localCenter = explicitCenter;

    // The old world centre has to be saved before the sweep is overwritten, since the velocity
    // correction needs the shift. At angular velocity 2, a centre that moves by (1, 0) adds (0,
    // 2).
    const b2Vec2 oldCenter = m_sweep.c;
    m_sweep.localCenter = localCenter;
    m_sweep.c0 = m_sweep.c = b2Mul(m_xf, m_sweep.localCenter);

    // Keep the velocity of the points of the body: the centre moved under a spinning body.
    m_linearVelocity += b2Cross(m_angularVelocity, m_sweep.c - oldCenter);

    if (m_owner != nullptr)
        m_owner->RefreshConstraints(false);
}

void b2Body::SetTransform(const b2Vec2& position, float angle)
{
    if (m_world->IsLocked())
        return;

    m_xf.q.Set(angle);
    m_xf.p = position;
    // The sweep tracks the centre of mass, not the origin: position (5, 5), a quarter turn and a
    // local centre of (1, 0) put c at (5, 6). Start and end of the sweep are made equal, so no
    // motion is left between them.
    m_sweep.c = b2Mul(m_xf, m_sweep.localCenter);
    m_sweep.a = angle;
    m_sweep.c0 = m_sweep.c;
    m_sweep.a0 = angle;

    // The moved proxies wait in the move buffer until the next pair search.
    b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
        f->Synchronize(broadPhase, m_xf, m_xf);
}

// Rebuilds the transform at the start of the sweep and passes it with the current one, so each
// proxy's box covers both ends of the motion. The origin is the centre minus the rotated local
// centre: c0 (3, 2) with angle 0 and local centre (1, 0) gives (2, 2).
void b2Body::SynchronizeFixtures()
{
    b2Transform xf1;
    xf1.q.Set(m_sweep.a0);
    xf1.p = m_sweep.c0 - b2Mul(xf1.q, m_sweep.localCenter);

    b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
        f->Synchronize(broadPhase, xf1, m_xf);
}

void b2Body::SetType(b2BodyType type)
{
    if (m_world->IsLocked() || m_type == type)
        return;

    // The type is stored first because ResetMassData reads it to choose between zero mass and the
    // fixtures' mass.
    m_type = type;
    ResetMassData();

    if (m_type == b2_staticBody)
    {
        m_linearVelocity.SetZero();
        m_angularVelocity = 0.0f;
        // With both ends of the sweep equal, the synchronization sets the boxes to the resting
        // place alone.
        m_sweep.a0 = m_sweep.a;
        m_sweep.c0 = m_sweep.c;
        SynchronizeFixtures();
    }

    SetAwake(true);
    m_force.SetZero();
    m_torque = 0.0f;

    b2ContactEdge* ce = m_contactList;
    while (ce)
    {
        // Destroy frees the contact together with this edge, so the list moves on first.
        b2ContactEdge* doomed = ce;
        ce = ce->next;
        m_world->m_contactManager.Destroy(doomed->contact);
    }
    m_contactList = nullptr;

    b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
    {
        // Whether two bodies may collide depends on their types, so the proxies are marked as
        // moved to have their pairs searched again without any real movement.
        for (int32_t i = 0; i < f->m_proxyCount; ++i)
            broadPhase->TouchProxy(f->m_proxies[i].proxyId);
    }
}

void b2Body::SetActive(bool flag)
{
    if (flag == IsActive())
        return;

    b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    if (flag)
    {
        m_flags |= e_activeFlag;
        for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
            f->CreateProxies(broadPhase, m_xf);
        // Contacts appear at the next pair search.
    }
    else
    {
        // Deactivating keeps the fixtures and their shapes; just the proxies and contacts go, so
        // the body can be activated again later.
        m_flags &= ~e_activeFlag;
        for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
            f->DestroyProxies(broadPhase);

        b2ContactEdge* ce = m_contactList;
        while (ce)
        {
            b2ContactEdge* doomed = ce;
            ce = ce->next;
            m_world->m_contactManager.Destroy(doomed->contact);
        }
        m_contactList = nullptr;
    }
}

void b2Body::SetFixedRotation(bool flag)
{
    if (flag == IsFixedRotation())
        return;
    if (flag)
        m_flags |= e_fixedRotationFlag;
    else
        m_flags &= ~e_fixedRotationFlag;
    // The spin is cleared before the reset, so a shift of the centre there adds nothing to the
    // linear velocity.
    m_angularVelocity = 0.0f;
    ResetMassData();
}

void b2Body::SetAwake(bool flag)
{
    if (flag)
    {
        // Waking a body that is already awake leaves its sleep timer running.
        if ((m_flags & e_awakeFlag) == 0)
        {
            m_flags |= e_awakeFlag;
            m_sleepTime = 0.0f;
        }
    }
    else
    {
        // A sleeping body holds no velocity or pending force, so it does not resume old motion
        // when it wakes.
        m_flags &= ~e_awakeFlag;
        m_sleepTime = 0.0f;
        m_linearVelocity.SetZero();
        m_angularVelocity = 0.0f;
        m_force.SetZero();
        m_torque = 0.0f;
    }
}

void b2Body::SetSleepingAllowed(bool flag)
{
    if (flag)
    {
        m_flags |= e_autoSleepFlag;
    }
    else
    {
        m_flags &= ~e_autoSleepFlag;
        // A body already asleep is woken, because it may no longer rest that way.
        SetAwake(true);
    }
}

bool b2Body::ShouldCollide(const b2Body* other) const
{
    // Unlike a pair test that needs one dynamic body, kinematic and static pairs collide too
    // (they report contacts and triggers).
    if (m_type == b2_staticBody && other->m_type == b2_staticBody)
        return false;

    // One joint that forbids collision is enough, even if another joint between the same two
    // bodies allows it.
    for (b2JointEdge* jn = m_jointList; jn; jn = jn->next)
    {
        if (jn->other == other && !jn->joint->m_collideConnected)
            return false;
    }
    return true;
}
