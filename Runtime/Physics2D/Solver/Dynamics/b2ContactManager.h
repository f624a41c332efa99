#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2BroadPhase.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

class b2BlockAllocator;
class b2Contact;

// Creates contacts from new broad-phase pairs, updates and destroys them once per step, and
// reports through the filter and listener the world installs (base objects by default).
class b2ContactManager
{
public:
    b2ContactManager();

    // The broad phase's pair callback.
    void AddPair(void* proxyUserDataA, void* proxyUserDataB);
    void FindNewContacts();
    void Destroy(b2Contact* contact);
    void Collide();

    b2BroadPhase m_broadPhase;
    b2Contact* m_contactList;
    int32_t m_contactCount;
    b2ContactFilter* m_contactFilter;
    b2ContactListener* m_contactListener;
    b2BlockAllocator* m_allocator;

    static b2ContactFilter s_defaultFilter;
    static b2ContactListener s_defaultListener;
};
