/*
 * Owns the bodies, joints and contacts of a simulation and advances them in time. Step updates the
 * contacts, lets Solve split the awake bodies into islands and move them, and then lets SolveTOI
 * catch bullets that would pass through something. Bodies and joints live in linked lists and come
 * from the block allocator, while per-step arrays come from the stack allocator. The island flags
 * on bodies, contacts and joints are scratch state that the solves reset and reuse. While Step
 * holds the lock, creating and destroying do nothing, so callbacks cannot change the lists being
 * walked.
 */
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

#include "Runtime/Physics2D/Solver/Collision/b2TimeOfImpact.h"
#include "Runtime/Physics2D/Solver/Common/b2Timer.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Island.h"

#include <cstring>
#include <new>

namespace
{
// A contact can be the event of at most this many time-of-impact sub-steps per step.
constexpr int32_t kMaxSubSteps = 8;
// Bounds the island of a sub-step: 32 contacts and, at two bodies per contact, 64 bodies.
constexpr int32_t kMaxTOIContacts = 32;
} // namespace

b2World::b2World(const b2Vec2& gravity)
{
    m_flags = e_clearForces;
    m_bodyList = nullptr;
    m_jointList = nullptr;
    m_bodyCount = 0;
    m_jointCount = 0;
    m_gravity = gravity;
    m_allowSleep = true;
    // There is no previous step yet, so the first dtRatio is 0 and warm-start impulses are scaled
    // to nothing.
    m_inv_dt0 = 0.0f;
    m_warmStarting = true;
    m_continuousPhysics = true;
    std::memset(&m_profile, 0, sizeof(m_profile));
    // Contacts share the world's block allocator, so the manager needs it before the first pair is
    // created.
    m_contactManager.m_allocator = &m_blockAllocator;
}

b2World::~b2World()
{
    // Shapes and proxy arrays have destructors to run; the rest goes with the allocators.
    for (b2Body* b = m_bodyList; b; b = b->m_next)
    {
        for (b2Fixture* f = b->m_fixtureList; f; f = f->m_next)
        {
            // Proxies are not removed from the broad phase one by one, as DestroyBody does,
            // because the broad phase goes away with the world. The fixture's own memory is not
            // freed here, so the loop can still read m_next.
            f->m_proxyCount = 0;
            f->Destroy(&m_blockAllocator);
        }
    }
}

// Returns null while the world is locked. New bodies go to the head of the list, so walks meet the
// newest body first.
b2Body* b2World::CreateBody(const b2BodyDef* def)
{
    if (IsLocked())
        return nullptr;

    void* memory = m_blockAllocator.Allocate(sizeof(b2Body));
    b2Body* b = new (memory) b2Body(def, this);

    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList)
        m_bodyList->m_prev = b;
    m_bodyList = b;
    ++m_bodyCount;
    return b;
}

// Does nothing for null or while the world is locked. Joints and contacts go first because they
// refer to the body and its fixtures; only then can the fixtures and the body itself be released.
void b2World::DestroyBody(b2Body* b)
{
    if (b == nullptr || IsLocked())
        return;

    b2JointEdge* je = b->m_jointList;
    while (je)
    {
        b2JointEdge* doomed = je;
        // The edge is part of the joint and dies with it, so the next pointer must be read before
        // the joint is destroyed.
        je = je->next;
        DestroyJoint(doomed->joint);
        b->m_jointList = je;
    }
    b->m_jointList = nullptr;

    b2ContactEdge* ce = b->m_contactList;
    while (ce)
    {
        b2ContactEdge* doomed = ce;
        ce = ce->next;
        m_contactManager.Destroy(doomed->contact);
    }
    b->m_contactList = nullptr;

    b2Fixture* f = b->m_fixtureList;
    while (f)
    {
        b2Fixture* doomed = f;
        f = f->m_next;
        // The proxies point back to the fixture, so they leave the broad phase before the
        // fixture's data is released.
        doomed->DestroyProxies(&m_contactManager.m_broadPhase);
        doomed->Destroy(&m_blockAllocator);
        doomed->~b2Fixture();
        // The block allocator finds the right free list by size, so the size must match the one
        // used for allocation.
        m_blockAllocator.Free(doomed, sizeof(b2Fixture));
        b->m_fixtureList = f;
        --b->m_fixtureCount;
    }
    b->m_fixtureList = nullptr;
    b->m_fixtureCount = 0;

    if (b->m_prev)
        b->m_prev->m_next = b->m_next;
    if (b->m_next)
        b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList)
        m_bodyList = b->m_next;

    --m_bodyCount;
    b->~b2Body();
    m_blockAllocator.Free(b, sizeof(b2Body));
}

// A contact sits in the edge lists of both its bodies, so walking the list of body B alone finds
// every contact between the two. Flagging does not destroy anything yet.
void b2World::FlagJointBodyContacts(b2Joint* joint)
{
    for (b2ContactEdge* edge = joint->m_bodyB->GetContactList(); edge; edge = edge->next)
    {
        if (edge->other == joint->m_bodyA)
            edge->contact->FlagForFiltering();
    }
}

// Returns null while the world is locked or when the joint cannot be created. Otherwise the joint
// is linked into the world's list and into the list of each body it connects.
b2Joint* b2World::CreateJoint(const b2JointDef* def)
{
    if (IsLocked())
        return nullptr;

    b2Joint* j = b2Joint::Create(def, &m_blockAllocator);
    if (j == nullptr)
        return nullptr;

    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList)
        m_jointList->m_prev = j;
    m_jointList = j;
    ++m_jointCount;

    // A joint carries two edges. The one in body A's list names body B as the other, and the
    // reverse, so an island search can cross the joint from either side.
    j->m_edgeA.joint = j;
    j->m_edgeA.other = j->m_bodyB;
    j->m_edgeA.prev = nullptr;
    j->m_edgeA.next = j->m_bodyA->m_jointList;
    if (j->m_bodyA->m_jointList)
        j->m_bodyA->m_jointList->prev = &j->m_edgeA;
    j->m_bodyA->m_jointList = &j->m_edgeA;

    j->m_edgeB.joint = j;
    j->m_edgeB.other = j->m_bodyA;
    j->m_edgeB.prev = nullptr;
    j->m_edgeB.next = j->m_bodyB->m_jointList;
    if (j->m_bodyB->m_jointList)
        j->m_bodyB->m_jointList->prev = &j->m_edgeB;
    j->m_bodyB->m_jointList = &j->m_edgeB;

    // The ban on collision takes effect at the next contact update.
    if (!def->collideConnected)
        FlagJointBodyContacts(j);
    return j;
}

void b2World::DestroyJoint(b2Joint* j)
{
    if (j == nullptr || IsLocked())
        return;

    // Read now because the joint is gone when the contacts are flagged below.
    const bool collideConnected = j->m_collideConnected;

    if (j->m_prev)
        j->m_prev->m_next = j->m_next;
    if (j->m_next)
        j->m_next->m_prev = j->m_prev;
    if (j == m_jointList)
        m_jointList = j->m_next;

    b2Body* bodyA = j->m_bodyA;
    b2Body* bodyB = j->m_bodyB;
    // Sleeping bodies would otherwise stay where the joint held them, even with nothing holding
    // them any more.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);

    // Both edges must leave the bodies' lists before the joint is freed, since they are stored
    // inside it.
    if (j->m_edgeA.prev)
        j->m_edgeA.prev->next = j->m_edgeA.next;
    if (j->m_edgeA.next)
        j->m_edgeA.next->prev = j->m_edgeA.prev;
    if (&j->m_edgeA == bodyA->m_jointList)
        bodyA->m_jointList = j->m_edgeA.next;
    j->m_edgeA.prev = nullptr;
    j->m_edgeA.next = nullptr;

    if (j->m_edgeB.prev)
        j->m_edgeB.prev->next = j->m_edgeB.next;
    if (j->m_edgeB.next)
        j->m_edgeB.next->prev = j->m_edgeB.prev;
    if (&j->m_edgeB == bodyB->m_jointList)
        bodyB->m_jointList = j->m_edgeB.next;
    j->m_edgeB.prev = nullptr;
    j->m_edgeB.next = nullptr;

    b2Joint::Destroy(j, &m_blockAllocator);
    --m_jointCount;

    // The two bodies may collide again.
    if (!collideConnected)
    {
        for (b2ContactEdge* edge = bodyB->GetContactList(); edge; edge = edge->next)
        {
            if (edge->other == bodyA)
                edge->contact->FlagForFiltering();
        }
    }
}

// Advances the world by dt. With a dt of 0 contacts can still be updated, but nothing moves, no
// impact is searched and the remembered step length stays as it is.
void b2World::Step(float dt, int32_t velocityIterations, int32_t positionIterations)
{
    b2Timer stepTimer;

    // New fixtures: search their pairs before the contacts are updated.
    if (m_flags & e_newFixture)
    {
        m_contactManager.FindNewContacts();
        m_flags &= ~e_newFixture;
    }

    // Held until the end of the step, so it also covers the callbacks made by the contact updates
    // and the solvers.
    m_flags |= e_locked;

    b2TimeStep step;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
    // After a step of 0.02 the stored inverse is 50, so a step of 0.01 gives a ratio of 0.5: half
    // the time needs half the impulse.
    step.dtRatio = m_inv_dt0 * dt;
    step.warmStarting = m_warmStarting;

    bool moving = HasAwakeMovingBody();
    {
        b2Timer timer;
        // With everything at rest the contact walk is skipped, unless a filter change is waiting
        // that could end or allow a contact.
        if (moving || (m_flags & e_filterPending))
        {
            // Flags raised by callbacks during the walk stay pending for the next step.
            m_flags &= ~e_filterPending;
            m_contactManager.Collide();
            // The contact update and its callbacks can wake bodies, so the earlier answer may be
            // out of date.
            moving = HasAwakeMovingBody();
        }
        m_profile.collide = timer.GetMilliseconds();
    }

    if (step.dt > 0.0f)
    {
        b2Timer timer;
        if (moving)
        {
            Solve(step);
        }
        else
        {
            // No island can form; a new pair may still wake its bodies.
            m_profile.solveInit = 0.0f;
            m_profile.solveVelocity = 0.0f;
            m_profile.solvePosition = 0.0f;
            // A changed count shows that new pairs were made. Only then is it worth looking again
            // for a body that has been woken.
            const int32_t contactCount = m_contactManager.m_contactCount;
            b2Timer broadphaseTimer;
            m_contactManager.FindNewContacts();
            m_profile.broadphase = broadphaseTimer.GetMilliseconds();
            moving = m_contactManager.m_contactCount != contactCount && HasAwakeMovingBody();
        }
        m_profile.solve = timer.GetMilliseconds();
    }

    // Solve may have just put every body to sleep, but moving stays true, so the rest of the step
    // still finishes the work for the bodies it moved.
    if (m_continuousPhysics && step.dt > 0.0f && moving)
    {
        b2Timer timer;
        SolveTOI(step);
        m_profile.solveTOI = timer.GetMilliseconds();
    }
    else if (step.dt > 0.0f)
    {
        m_profile.solveTOI = 0.0f;
    }

    // A step of zero length keeps the old inverse, so a pause does not spoil the next warm start.
    if (step.dt > 0.0f)
        m_inv_dt0 = step.inv_dt;

    // A sleeping body holds no force: putting it to sleep cleared it, and applying one wakes it.
    if ((m_flags & e_clearForces) && moving)
        ClearForces();

    // Sensors report the poses this step reached instead of waiting for the next update.
    if (moving)
        RefreshSensors();

    m_flags &= ~e_locked;
    m_profile.step = stepTimer.GetMilliseconds();
}

// Without e_clearForces, Step leaves forces and torques in place, and they act again in each later
// step until this is called.
void b2World::ClearForces()
{
    for (b2Body* body = m_bodyList; body; body = body->GetNext())
    {
        body->m_force.SetZero();
        body->m_torque = 0.0f;
    }
}

// Static bodies do not count even when they are awake, since no island starts from them.
bool b2World::HasAwakeMovingBody() const
{
    for (const b2Body* b = m_bodyList; b; b = b->m_next)
    {
        if (b->IsAwake() && b->m_type != b2_staticBody)
            return true;
    }
    return false;
}

// Updates contacts with at least one sensor and at least one awake body that is not static; for
// the others no pose has changed. The listener can be called from here, still under the lock.
void b2World::RefreshSensors()
{
    for (b2Contact* c = m_contactManager.m_contactList; c; c = c->GetNext())
    {
        if (!c->IsEnabled())
            continue;
        const b2Fixture* fixtureA = c->GetFixtureA();
        const b2Fixture* fixtureB = c->GetFixtureB();
        if (!fixtureA->IsSensor() && !fixtureB->IsSensor())
            continue;
        const b2Body* bodyA = fixtureA->GetBody();
        const b2Body* bodyB = fixtureB->GetBody();
        const bool activeA = bodyA->IsAwake() && bodyA->m_type != b2_staticBody;
        const bool activeB = bodyB->IsAwake() && bodyB->m_type != b2_staticBody;
        if (!activeA && !activeB)
            continue;
        c->Update(m_contactManager.m_contactListener);
    }
}

// Builds islands by searching from each awake body, solves each one, and then brings the broad
// phase up to date. Islands are solved one at a time and share a single b2Island.
void b2World::Solve(const b2TimeStep& step)
{
    // Every island adds its own timings to these.
    m_profile.solveInit = 0.0f;
    m_profile.solveVelocity = 0.0f;
    m_profile.solvePosition = 0.0f;

    {
        // Sized for the worst case, in which the whole world forms one island, because Add does
        // not check for room.
        b2Island island(m_bodyCount, m_contactManager.m_contactCount, m_jointCount, &m_stackAllocator,
            m_contactManager.m_contactListener);

        for (b2Body* b = m_bodyList; b; b = b->m_next)
            b->m_flags &= ~b2Body::e_islandFlag;
        for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next)
            c->m_flags &= ~b2Contact::e_islandFlag;
        for (b2Joint* j = m_jointList; j; j = j->m_next)
            j->m_islandFlag = false;

        // A body is flagged when it is pushed, not when it is popped, so it is pushed at most once
        // per island and m_bodyCount slots are enough.
        const int32_t stackSize = m_bodyCount;
        b2Body** stack = static_cast<b2Body**>(m_stackAllocator.Allocate(stackSize * static_cast<int32_t>(sizeof(b2Body*))));
        for (b2Body* seed = m_bodyList; seed; seed = seed->m_next)
        {
            constexpr uint16_t kSeedMask = b2Body::e_islandFlag | b2Body::e_awakeFlag | b2Body::e_activeFlag;
            // All three flags are tested in one comparison: awake and active must be set, and the
            // island flag must be clear.
            if ((seed->m_flags & kSeedMask) != (b2Body::e_awakeFlag | b2Body::e_activeFlag))
                continue;
            // Static bodies join islands but do not grow them.
            if (seed->GetType() == b2_staticBody)
                continue;

            island.Clear();
            int32_t stackCount = 0;
            stack[stackCount++] = seed;
            seed->m_flags |= b2Body::e_islandFlag;

            // Depth first over touching contacts and joints.
            while (stackCount > 0)
            {
                b2Body* b = stack[--stackCount];
                island.Add(b);
                // A sleeping body reached through a neighbour has to be simulated with it, or the
                // solved result would be lost on it.
                b->SetAwake(true);

                // Two piles on the same ground stay two islands, so one can sleep while the other
                // still moves.
                if (b->GetType() == b2_staticBody)
                    continue;

                for (b2ContactEdge* ce = b->m_contactList; ce; ce = ce->next)
                {
                    b2Contact* contact = ce->contact;
                    // The contact appears in both bodies' lists, and adding it twice would solve
                    // it twice.
                    if (contact->m_flags & b2Contact::e_islandFlag)
                        continue;
                    if (!contact->IsEnabled() || !contact->IsTouching())
                        continue;
                    // Sensors only report overlaps, so they neither push bodies nor connect
                    // islands.
                    if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor)
                        continue;

                    island.Add(contact);
                    contact->m_flags |= b2Contact::e_islandFlag;

                    // The contact was added even if the other body is already in the island: a
                    // closed loop of bodies needs all of its contacts solved.
                    b2Body* other = ce->other;
                    if (other->m_flags & b2Body::e_islandFlag)
                        continue;
                    stack[stackCount++] = other;
                    other->m_flags |= b2Body::e_islandFlag;
                }

                for (b2JointEdge* je = b->m_jointList; je; je = je->next)
                {
                    if (je->joint->m_islandFlag)
                        continue;
                    b2Body* other = je->other;
                    // Joints to inactive bodies are not solved.
                    if (!other->IsActive())
                        continue;

                    island.Add(je->joint);
                    je->joint->m_islandFlag = true;

                    if (other->m_flags & b2Body::e_islandFlag)
                        continue;
                    stack[stackCount++] = other;
                    other->m_flags |= b2Body::e_islandFlag;
                }
            }

            b2Profile profile;
            island.Solve(&profile, step, m_gravity, m_allowSleep);
            m_profile.solveInit += profile.solveInit;
            m_profile.solveVelocity += profile.solveVelocity;
            m_profile.solvePosition += profile.solvePosition;

            // Static bodies may join other islands.
            for (int32_t i = 0; i < island.m_bodyCount; ++i)
            {
                // If the flag stayed set, the next pile would add its contact with the ground but
                // not the ground itself, whose m_islandIndex would still refer to this island.
                b2Body* b = island.m_bodies[i];
                if (b->GetType() == b2_staticBody)
                    b->m_flags &= ~b2Body::e_islandFlag;
            }
        }
        // Must happen before the island is destroyed, as the stack allocator expects the latest
        // block back first.
        m_stackAllocator.Free(stack);
    }

    {
        b2Timer timer;
        for (b2Body* b = m_bodyList; b; b = b->GetNext())
        {
            // A body without the flag was in no island and did not move, so its proxies still fit.
            if ((b->m_flags & b2Body::e_islandFlag) == 0 || b->GetType() == b2_staticBody)
                continue;
            b->SynchronizeFixtures();
        }
        m_contactManager.FindNewContacts();
        m_profile.broadphase = timer.GetMilliseconds();
    }
}

// Finds the earliest time of impact among bullet contacts, moves the pair there, solves the
// small island around it for the rest of the step, and repeats.
void b2World::SolveTOI(const b2TimeStep& step)
{
    // There is no room for joints: a sub-step solves contacts only.
    b2Island island(2 * kMaxTOIContacts, kMaxTOIContacts, 0, &m_stackAllocator, m_contactManager.m_contactListener);

    for (b2Body* b = m_bodyList; b; b = b->m_next)
    {
        b->m_flags &= ~b2Body::e_islandFlag;
        // All sweeps start again at the beginning of the step, and impact times cached in the
        // previous step no longer apply.
        b->m_sweep.alpha0 = 0.0f;
    }
    for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next)
    {
        c->m_flags &= ~(b2Contact::e_toiFlag | b2Contact::e_islandFlag);
        c->m_toiCount = 0;
        c->m_toi = 1.0f;
    }

    for (;;)
    {
        b2Contact* minContact = nullptr;
        float minAlpha = 1.0f;

        for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next)
        {
            if (!c->IsEnabled())
                continue;
            if (c->m_toiCount > kMaxSubSteps)
                continue;

            float alpha = 1.0f;
            // The cached time stays valid until one of the bodies is moved by a sub-step, which
            // clears the flag.
            if (c->m_flags & b2Contact::e_toiFlag)
            {
                alpha = c->m_toi;
            }
            else
            {
                b2Fixture* fA = c->GetFixtureA();
                b2Fixture* fB = c->GetFixtureB();
                if (fA->IsSensor() || fB->IsSensor())
                    continue;

                b2Body* bA = fA->GetBody();
                b2Body* bB = fB->GetBody();
                const bool activeA = bA->IsAwake() && bA->m_type != b2_staticBody;
                const bool activeB = bB->IsAwake() && bB->m_type != b2_staticBody;
                if (!activeA && !activeB)
                    continue;
                // Only bullets take part in continuous collision.
                if (!bA->IsBullet() && !bB->IsBullet())
                    continue;

                // Bring both sweeps to the same start.
                float alpha0 = bA->m_sweep.alpha0;
                // A body moved by an earlier event starts later than its partner. With starts of
                // 0.5 and 0, the second sweep is advanced to 0.5 so that both cover the same
                // remaining time.
                if (bA->m_sweep.alpha0 < bB->m_sweep.alpha0)
                {
                    alpha0 = bB->m_sweep.alpha0;
                    bA->m_sweep.Advance(alpha0);
                }
                else if (bB->m_sweep.alpha0 < bA->m_sweep.alpha0)
                {
                    alpha0 = bA->m_sweep.alpha0;
                    bB->m_sweep.Advance(alpha0);
                }

                b2TOIInput input;
                input.proxyA.Set(fA->GetShape(), c->GetChildIndexA());
                input.proxyB.Set(fB->GetShape(), c->GetChildIndexB());
                input.sweepA = bA->m_sweep;
                input.sweepB = bB->m_sweep;
                input.tMax = 1.0f;

                b2TOIOutput output;
                b2TimeOfImpact(&output, &input);

                const float beta = output.t;
                // The result is a fraction of the remaining time, not of the step: with alpha0 at
                // 0.5 and beta at 0.4 the impact is at 0.5 + 0.5 * 0.4 = 0.7. Any other state
                // means no event, which is stored as 1.
                if (output.state == b2TOIOutput::e_touching)
                    alpha = b2Min(alpha0 + (1.0f - alpha0) * beta, 1.0f);
                else
                    alpha = 1.0f;

                c->m_toi = alpha;
                c->m_flags |= b2Contact::e_toiFlag;
            }

            // The strict comparison keeps a time of 1 from ever being picked, and on a tie the
            // first contact in the list wins.
            if (alpha < minAlpha)
            {
                minContact = c;
                minAlpha = alpha;
            }
        }

        // Events this close to the end of the step are left out. This also keeps the sub-step's dt
        // above zero, which the division for inv_dt relies on.
        if (minContact == nullptr || 1.0f - 10.0f * b2Epsilon < minAlpha)
            break;

        b2Fixture* fA = minContact->GetFixtureA();
        b2Fixture* fB = minContact->GetFixtureB();
        b2Body* bA = fA->GetBody();
        b2Body* bB = fB->GetBody();

        // Advancing overwrites the sweeps, so copies are needed in case the event turns out to be
        // void.
        const b2Sweep backup1 = bA->m_sweep;
        const b2Sweep backup2 = bB->m_sweep;
        bA->Advance(minAlpha);
        bB->Advance(minAlpha);

        minContact->Update(m_contactManager.m_contactListener);
        minContact->m_flags &= ~b2Contact::e_toiFlag;
        ++minContact->m_toiCount;

        // Not touching at the time of impact (or disabled by the listener): skip this event.
        if (!minContact->IsEnabled() || !minContact->IsTouching())
        {
            // Disabling takes the contact out of the next search, which would otherwise find the
            // same event again and again.
            minContact->SetEnabled(false);
            bA->m_sweep = backup1;
            bB->m_sweep = backup2;
            // The transforms still show the time of impact and have to follow the restored sweeps.
            bA->SynchronizeTransform();
            bB->SynchronizeTransform();
            continue;
        }

        bA->SetAwake(true);
        bB->SetAwake(true);

        island.Clear();
        // The pair goes in first after the clear and so takes slots 0 and 1.
        island.Add(bA);
        island.Add(bB);
        island.Add(minContact);
        bA->m_flags |= b2Body::e_islandFlag;
        bB->m_flags |= b2Body::e_islandFlag;
        minContact->m_flags |= b2Contact::e_islandFlag;

        // Add the contacts the two bodies touch at this time, and their other bodies.
        b2Body* bodies[2] = {bA, bB};
        // Goes only one contact away from the pair, unlike the full search in Solve, to keep the
        // sub-step small.
        for (b2Body* body : bodies)
        {
            if (body->m_type != b2_dynamicBody)
                continue;
            for (b2ContactEdge* ce = body->m_contactList; ce; ce = ce->next)
            {
                // When the island is full, the remaining contacts are left out of this sub-step.
                if (island.m_bodyCount == island.m_bodyCapacity || island.m_contactCount == island.m_contactCapacity)
                    break;

                b2Contact* contact = ce->contact;
                if (contact->m_flags & b2Contact::e_islandFlag)
                    continue;

                b2Body* other = ce->other;
                // Two ordinary dynamic bodies are not handled continuously, so their contact waits
                // for the next regular step.
                if (other->m_type == b2_dynamicBody && !body->IsBullet() && !other->IsBullet())
                    continue;
                if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor)
                    continue;

                const b2Sweep backup = other->m_sweep;
                // A body already in the island has been moved to this time before and must not be
                // advanced again.
                if ((other->m_flags & b2Body::e_islandFlag) == 0)
                    other->Advance(minAlpha);

                contact->Update(m_contactManager.m_contactListener);

                if (!contact->IsEnabled() || !contact->IsTouching())
                {
                    // This neighbour does not take part, so it goes back to the pose it had before
                    // the test.
                    other->m_sweep = backup;
                    other->SynchronizeTransform();
                    continue;
                }

                contact->m_flags |= b2Contact::e_islandFlag;
                island.Add(contact);

                if (other->m_flags & b2Body::e_islandFlag)
                    continue;
                other->m_flags |= b2Body::e_islandFlag;
                if (other->m_type != b2_staticBody)
                    other->SetAwake(true);
                island.Add(other);
            }
        }

        b2TimeStep subStep;
        // Only the time after the impact is left: an impact at 0.75 of a step of 0.02 leaves 0.25
        // * 0.02 = 0.005.
        subStep.dt = (1.0f - minAlpha) * step.dt;
        subStep.inv_dt = 1.0f / subStep.dt;
        subStep.dtRatio = 1.0f;
        subStep.positionIterations = 20;
        subStep.velocityIterations = step.velocityIterations;
        subStep.warmStarting = false;
        island.SolveTOI(subStep, bA->m_islandIndex, bB->m_islandIndex);

        // Reset the island flags and synchronize the broad phase: the moved bodies may touch new
        // things.
        for (int32_t i = 0; i < island.m_bodyCount; ++i)
        {
            b2Body* body = island.m_bodies[i];
            body->m_flags &= ~b2Body::e_islandFlag;
            if (body->m_type != b2_dynamicBody)
                continue;
            body->SynchronizeFixtures();
            // The body's path has changed, so the cached impact times of all its contacts are
            // stale and have to be computed again.
            for (b2ContactEdge* ce = body->m_contactList; ce; ce = ce->next)
                ce->contact->m_flags &= ~(b2Contact::e_toiFlag | b2Contact::e_islandFlag);
        }
        // Pairs found here take part in the next round of the search.
        m_contactManager.FindNewContacts();
    }
}

namespace
{
// Adapts the broad phase, which knows only proxy ids, to a callback that expects fixtures. A shape
// with several children has a proxy for each, so its fixture can be reported more than once. The
// callback's return value says whether the query goes on.
struct WorldQueryWrapper
{
    const b2BroadPhase* broadPhase;
    b2QueryCallback* callback;
    bool QueryCallback(int32_t proxyId)
    {
        b2FixtureProxy* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        return callback->ReportFixture(proxy->fixture);
    }
};

// Tests the actual shape behind each box the ray meets. The value returned tells the broad phase
// how far the ray still reaches, which lets the callback shorten it.
struct WorldRayCastWrapper
{
    const b2BroadPhase* broadPhase;
    b2RayCastCallback* callback;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxyId)
    {
        b2FixtureProxy* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        b2RayCastOutput output;
        // A miss returns the current fraction, which leaves the ray's length unchanged.
        if (!fixture->GetShape()->RayCast(&output, input, fixture->GetBody()->GetTransform(), proxy->childIndex))
            return input.maxFraction;
        const float fraction = output.fraction;
        // A fraction of 0.25 on a ray from (0, 0) to (8, 4) gives the point (2, 1).
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return callback->ReportFixture(fixture, point, output.normal, fraction);
    }
};
} // namespace

// Reports fixtures by their broad-phase boxes, not their exact shapes, so a caller that needs a
// true overlap must test the shape itself.
void b2World::QueryAABB(b2QueryCallback* callback, const b2AABB& aabb) const
{
    WorldQueryWrapper wrapper {&m_contactManager.m_broadPhase, callback};
    m_contactManager.m_broadPhase.Query(&wrapper, aabb);
}

void b2World::RayCast(b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2) const
{
    WorldRayCastWrapper wrapper {&m_contactManager.m_broadPhase, callback};
    b2RayCastInput input;
    // A fraction of 1 ends the ray exactly at point2.
    input.maxFraction = 1.0f;
    input.p1 = point1;
    input.p2 = point2;
    m_contactManager.m_broadPhase.RayCast(&wrapper, input);
}
