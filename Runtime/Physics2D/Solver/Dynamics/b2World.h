#pragma once

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Common/b2StackAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2ContactManager.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2TimeStep.h"

class b2Body;
class b2Joint;
struct b2BodyDef;
struct b2JointDef;

// The root of the solver: owns every body, fixture, joint and contact and runs one fixed step at
// a time. Locked for the whole of Step, so callbacks made during the step cannot create or
// destroy anything (those calls return null or do nothing). Main thread only.
class b2World
{
public:
    enum Flags : int32_t
    {
        e_newFixture = 0x0001,
        e_locked = 0x0002,
        e_clearForces = 0x0004,
        // Some contact carries the filter flag, sleeping or not.
        e_filterPending = 0x0008
    };

    explicit b2World(const b2Vec2& gravity);
    ~b2World();

    b2World(const b2World&) = delete;
    b2World& operator=(const b2World&) = delete;

    void SetContactFilter(b2ContactFilter* filter) { m_contactManager.m_contactFilter = filter; }
    void SetContactListener(b2ContactListener* listener) { m_contactManager.m_contactListener = listener; }

    b2Body* CreateBody(const b2BodyDef* def);
    // Destroys the body's joints (waking the other bodies), then its contacts, then its fixtures.
    void DestroyBody(b2Body* body);
    b2Joint* CreateJoint(const b2JointDef* def);
    void DestroyJoint(b2Joint* joint);

    void Step(float timeStep, int32_t velocityIterations, int32_t positionIterations);
    void ClearForces();

    void QueryAABB(b2QueryCallback* callback, const b2AABB& aabb) const;
    void RayCast(b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2) const;

    b2Body* GetBodyList() const { return m_bodyList; }
    b2Joint* GetJointList() const { return m_jointList; }
    b2Contact* GetContactList() const { return m_contactManager.m_contactList; }
    int32_t GetBodyCount() const { return m_bodyCount; }
    int32_t GetJointCount() const { return m_jointCount; }
    int32_t GetContactCount() const { return m_contactManager.m_contactCount; }
    int32_t GetProxyCount() const { return m_contactManager.m_broadPhase.GetProxyCount(); }
    bool IsLocked() const { return (m_flags & e_locked) == e_locked; }
    void SetGravity(const b2Vec2& gravity) { m_gravity = gravity; }
    const b2Vec2& GetGravity() const { return m_gravity; }
    const b2Profile& GetProfile() const { return m_profile; }
    float GetInverseTimeStep() const { return m_inv_dt0; }

    b2BlockAllocator m_blockAllocator;
    b2StackAllocator m_stackAllocator;
    int32_t m_flags;
    b2ContactManager m_contactManager;
    b2Body* m_bodyList;
    b2Joint* m_jointList;
    int32_t m_bodyCount;
    int32_t m_jointCount;
    b2Vec2 m_gravity;
    bool m_allowSleep;
    float m_inv_dt0;
    bool m_warmStarting;
    bool m_continuousPhysics;
    b2Profile m_profile;

private:
    void Solve(const b2TimeStep& step);
    void SolveTOI(const b2TimeStep& step);
    void RefreshSensors();
    // Contacts, islands, times of impact, forces and sensors change in a step only through a body
    // that is awake and not static; with none, every walk of the contact list would skip every
    // contact, so the step leaves them out.
    bool HasAwakeMovingBody() const;
    // Flags every contact between the joint's two bodies for filtering.
    void FlagJointBodyContacts(b2Joint* joint);
};
