/*
 * Keeps the set of contacts in step with the broad phase. FindNewContacts makes the broad phase
 * report pairs to AddPair, which filters them and links new contacts; Collide later refilters,
 * drops or updates the existing ones. Each contact sits in the manager's list and, through two
 * embedded edges, in the lists of both bodies, and Destroy takes it out of all three. Because the
 * edges are part of the contact, a loop must read its next link before it destroys the current
 * one.
 */
#include "Runtime/Physics2D/Solver/Dynamics/b2ContactManager.h"

#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

b2ContactFilter b2ContactManager::s_defaultFilter;
b2ContactListener b2ContactManager::s_defaultListener;

// A shared nonzero group decides alone: two fixtures in group 2 collide and two in group -2 do
// not, whatever their masks say. In other cases the masks decide.
bool b2ContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const b2Filter& filterA = fixtureA->GetFilterData();
    const b2Filter& filterB = fixtureB->GetFilterData();
    if (filterA.groupIndex == filterB.groupIndex && filterA.groupIndex != 0)
        return filterA.groupIndex > 0;
    // Both sides must accept each other. Category 2 with mask 4 against category 4 with mask 1
    // passes the first test (4 & 4) but fails the second (2 & 1), so the pair is rejected.
    return (filterA.maskBits & filterB.categoryBits) != 0 && (filterA.categoryBits & filterB.maskBits) != 0;
}

b2ContactManager::b2ContactManager()
{
    m_contactList = nullptr;
    m_contactCount = 0;
    // The default objects stand in until others are installed. The allocator stays null here,
    // although AddPair and Destroy pass it on to b2Contact.
    m_contactFilter = &s_defaultFilter;
    m_contactListener = &s_defaultListener;
    m_allocator = nullptr;
}

// Reports the end of a touching contact first, while it is still linked and its fixtures can be
// read, then unlinks it from the three lists and frees it. The pointer and both of its edges are
// invalid afterwards.
void b2ContactManager::Destroy(b2Contact* c)
{
    b2Fixture* fixtureA = c->GetFixtureA();
    b2Fixture* fixtureB = c->GetFixtureB();
    b2Body* bodyA = fixtureA->GetBody();
    b2Body* bodyB = fixtureB->GetBody();

    // Begin and End always come in pairs.
    if (m_contactListener && c->IsTouching())
        m_contactListener->EndContact(c);

    if (c->m_prev)
        c->m_prev->m_next = c->m_next;
    if (c->m_next)
        c->m_next->m_prev = c->m_prev;
    if (c == m_contactList)
        m_contactList = c->m_next;

    if (c->m_nodeA.prev)
        c->m_nodeA.prev->next = c->m_nodeA.next;
    if (c->m_nodeA.next)
        c->m_nodeA.next->prev = c->m_nodeA.prev;
    // The body's list head points at the embedded node, so addresses are compared to see whether
    // this contact was first.
    if (&c->m_nodeA == bodyA->m_contactList)
        bodyA->m_contactList = c->m_nodeA.next;

    if (c->m_nodeB.prev)
        c->m_nodeB.prev->next = c->m_nodeB.next;
    if (c->m_nodeB.next)
        c->m_nodeB.next->prev = c->m_nodeB.prev;
    if (&c->m_nodeB == bodyB->m_contactList)
        bodyB->m_contactList = c->m_nodeB.next;

    b2Contact::Destroy(c, m_allocator);
    --m_contactCount;
}

// Refilters flagged contacts, removes those whose boxes no longer overlap and updates the rest.
// The filter check comes before the sleep check, so a changed filter also removes contacts between
// sleeping bodies.
void b2ContactManager::Collide()
{
    b2Contact* c = m_contactList;
    while (c)
    {
        b2Fixture* fixtureA = c->GetFixtureA();
        b2Fixture* fixtureB = c->GetFixtureB();
        const int32_t indexA = c->GetChildIndexA();
        const int32_t indexB = c->GetChildIndexB();
        b2Body* bodyA = fixtureA->GetBody();
        b2Body* bodyB = fixtureB->GetBody();

        if (c->m_flags & b2Contact::e_filterFlag)
        {
            if (!bodyB->ShouldCollide(bodyA) || (m_contactFilter && !m_contactFilter->ShouldCollide(fixtureA, fixtureB)))
            {
                b2Contact* doomed = c;
                c = doomed->GetNext();
                Destroy(doomed);
                continue;
            }
            // The flag is cleared once the pair has passed, so the filter is not asked again until
            // something flags the contact anew.
            c->m_flags &= ~b2Contact::e_filterFlag;
        }

        const bool activeA = bodyA->IsAwake() && bodyA->m_type != b2_staticBody;
        const bool activeB = bodyB->IsAwake() && bodyB->m_type != b2_staticBody;
        // Sleeping or static on both sides: the contact waits untouched.
        if (!activeA && !activeB)
        {
            c = c->GetNext();
            continue;
        }

        const int32_t proxyIdA = fixtureA->m_proxies[indexA].proxyId;
        const int32_t proxyIdB = fixtureB->m_proxies[indexB].proxyId;
        // When the proxies' boxes separate, the contact is removed; AddPair creates a fresh one if
        // the pair is reported again.
        if (!m_broadPhase.TestOverlap(proxyIdA, proxyIdB))
        {
            b2Contact* doomed = c;
            c = doomed->GetNext();
            Destroy(doomed);
            continue;
        }

        c->Update(m_contactListener);
        c = c->GetNext();
    }
}

void b2ContactManager::FindNewContacts()
{
    m_broadPhase.UpdatePairs(this);
}

// The user data are the b2FixtureProxy pointers that CreateProxies gave to the broad phase. Pairs
// within one body, pairs that already have a contact and pairs the body or fixture filter rejects
// are dropped before anything is allocated.
void b2ContactManager::AddPair(void* proxyUserDataA, void* proxyUserDataB)
{
    b2FixtureProxy* proxyA = static_cast<b2FixtureProxy*>(proxyUserDataA);
    b2FixtureProxy* proxyB = static_cast<b2FixtureProxy*>(proxyUserDataB);

    b2Fixture* fixtureA = proxyA->fixture;
    b2Fixture* fixtureB = proxyB->fixture;
    int32_t indexA = proxyA->childIndex;
    int32_t indexB = proxyB->childIndex;
    b2Body* bodyA = fixtureA->GetBody();
    b2Body* bodyB = fixtureB->GetBody();

    if (bodyA == bodyB)
        return;

    // Does this contact exist already? Only body B's list is walked.
    for (b2ContactEdge* edge = bodyB->GetContactList(); edge; edge = edge->next)
    {
        if (edge->other != bodyA)
            continue;
        const b2Fixture* fA = edge->contact->GetFixtureA();
        const b2Fixture* fB = edge->contact->GetFixtureB();
        const int32_t iA = edge->contact->GetChildIndexA();
        const int32_t iB = edge->contact->GetChildIndexB();
        if (fA == fixtureA && fB == fixtureB && iA == indexA && iB == indexB)
            return;
        // The existing contact may hold the fixtures in the opposite order, so the swapped match
        // counts as a duplicate too. Child indices are compared because two fixtures can have one
        // contact for each pair of children.
        if (fA == fixtureB && fB == fixtureA && iA == indexB && iB == indexA)
            return;
    }

    if (!bodyB->ShouldCollide(bodyA))
        return;
    if (m_contactFilter && !m_contactFilter->ShouldCollide(fixtureA, fixtureB))
        return;

    b2Contact* c = b2Contact::Create(fixtureA, indexA, fixtureB, indexB, m_allocator);
    // Nothing has been linked or counted yet, so there is nothing to undo.
    if (c == nullptr)
        return;

    // The kind may have swapped the fixtures.
    fixtureA = c->GetFixtureA();
    fixtureB = c->GetFixtureB();
    // The bodies are read again to match the fixtures' final order. Destroy unlinks node A from
    // the body of fixture A, so linking with the old order would leave the wrong list heads
    // behind.
    bodyA = fixtureA->GetBody();
    bodyB = fixtureB->GetBody();

    c->m_prev = nullptr;
    c->m_next = m_contactList;
    if (m_contactList != nullptr)
        m_contactList->m_prev = c;
    m_contactList = c;

    // Each node names the body on the other side, which is what the duplicate search above
    // compares.
    c->m_nodeA.contact = c;
    c->m_nodeA.other = bodyB;
    c->m_nodeA.prev = nullptr;
    c->m_nodeA.next = bodyA->m_contactList;
    if (bodyA->m_contactList != nullptr)
        bodyA->m_contactList->prev = &c->m_nodeA;
    bodyA->m_contactList = &c->m_nodeA;

    c->m_nodeB.contact = c;
    c->m_nodeB.other = bodyA;
    c->m_nodeB.prev = nullptr;
    c->m_nodeB.next = bodyB->m_contactList;
    if (bodyB->m_contactList != nullptr)
        bodyB->m_contactList->prev = &c->m_nodeB;
    bodyB->m_contactList = &c->m_nodeB;

    // A sensor contact does not wake its bodies, so a sleeping body can lie in a trigger
    // undisturbed.
    if (!fixtureA->IsSensor() && !fixtureB->IsSensor())
    {
        bodyA->SetAwake(true);
        bodyB->SetAwake(true);
    }
    ++m_contactCount;
}
