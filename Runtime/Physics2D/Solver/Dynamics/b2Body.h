#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Math.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Joint;
class b2World;
struct b2FixtureDef;

enum b2BodyType : int32_t
{
    b2_staticBody = 0,
    b2_kinematicBody = 1,
    b2_dynamicBody = 2
};

// What the mass reset needs of the component that owns a dynamic body: its mass decides the
// body's mass, the fixtures only the centre and the shape of the inertia.
class b2BodyOwner
{
public:
    virtual ~b2BodyOwner() = default;
    virtual float GetMass() const = 0;
    // With automatic mass the owner takes the mass the fixtures give (clamped).
    virtual bool UsesAutoMass() const = 0;
    virtual void SetMassFromSolver(float mass) = 0;
    // Optional overrides, each a flag with a value.
    virtual bool GetExplicitCenterOfMass(b2Vec2* localCenter) const = 0;
    virtual bool GetExplicitInertia(float* inertia) const = 0;
    // Called at the end of every mass reset: the owner re-anchors what depends on the centre.
    virtual void RefreshConstraints(bool removeOnly) = 0;
};

struct b2BodyDef
{
    b2BodyType type = b2_staticBody;
    b2Vec2 position = b2Vec2(0.0f, 0.0f);
    float angle = 0.0f;
    b2Vec2 linearVelocity = b2Vec2(0.0f, 0.0f);
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    void* userData = nullptr;
    float gravityScale = 1.0f;
    b2BodyOwner* owner = nullptr;
};

struct b2JointEdge
{
    b2Body* other;
    b2Joint* joint;
    b2JointEdge* prev;
    b2JointEdge* next;
};

struct b2ContactEdge
{
    b2Body* other;
    b2Contact* contact;
    b2ContactEdge* prev;
    b2ContactEdge* next;
};

// A rigid body of the world. Bodies are made and destroyed by the world; the owning component
// writes velocities, damping, gravity scale and flags field by field.
class b2Body
{
public:
    enum Flags : uint16_t
    {
        e_islandFlag = 0x0001,
        e_awakeFlag = 0x0002,
        e_autoSleepFlag = 0x0004,
        e_bulletFlag = 0x0008,
        e_fixedRotationFlag = 0x0010,
        e_activeFlag = 0x0020
    };

    b2Body(const b2BodyDef* def, b2World* world);
    ~b2Body() = default;

    // Null while the world is locked. resetMass false lets a caller add several fixtures and
    // reset the mass once.
    b2Fixture* CreateFixture(const b2FixtureDef* def, bool resetMass = true);
    void DestroyFixture(b2Fixture* fixture, bool resetMass = true);

    void ResetMassData();
    // Teleports the body; pairs with bodies it lands on are searched at the next step's end.
    void SetTransform(const b2Vec2& position, float angle);
    void SetType(b2BodyType type);
    void SetActive(bool flag);
    void SetFixedRotation(bool flag);
    void SetAwake(bool flag);
    void SetBullet(bool flag) { flag ? m_flags |= e_bulletFlag : m_flags &= ~e_bulletFlag; }
    void SetSleepingAllowed(bool flag);

    // Pairs of two static bodies, or of bodies a joint keeps apart, never collide.
    bool ShouldCollide(const b2Body* other) const;

    b2BodyType GetType() const { return m_type; }
    const b2Transform& GetTransform() const { return m_xf; }
    const b2Vec2& GetPosition() const { return m_xf.p; }
    float GetAngle() const { return m_sweep.a; }
    const b2Vec2& GetWorldCenter() const { return m_sweep.c; }
    const b2Vec2& GetLocalCenter() const { return m_sweep.localCenter; }
    const b2Vec2& GetLinearVelocity() const { return m_linearVelocity; }
    float GetAngularVelocity() const { return m_angularVelocity; }
    float GetMass() const { return m_mass; }
    float GetInertia() const { return m_I; }
    bool IsAwake() const { return (m_flags & e_awakeFlag) != 0; }
    bool IsActive() const { return (m_flags & e_activeFlag) != 0; }
    bool IsBullet() const { return (m_flags & e_bulletFlag) != 0; }
    bool IsFixedRotation() const { return (m_flags & e_fixedRotationFlag) != 0; }
    b2Fixture* GetFixtureList() const { return m_fixtureList; }
    b2ContactEdge* GetContactList() const { return m_contactList; }
    b2JointEdge* GetJointList() const { return m_jointList; }
    b2Body* GetNext() const { return m_next; }
    b2World* GetWorld() const { return m_world; }
    void* GetUserData() const { return m_userData; }

    b2Vec2 GetWorldPoint(const b2Vec2& localPoint) const { return b2Mul(m_xf, localPoint); }
    b2Vec2 GetLocalPoint(const b2Vec2& worldPoint) const { return b2MulT(m_xf, worldPoint); }
    b2Vec2 GetLocalVector(const b2Vec2& worldVector) const { return b2MulT(m_xf.q, worldVector); }

    void SetLinearVelocity(const b2Vec2& v)
    {
        if (m_type == b2_staticBody)
            return;
        if (b2Dot(v, v) > 0.0f)
            SetAwake(true);
        m_linearVelocity = v;
    }
    void SetAngularVelocity(float w)
    {
        if (m_type == b2_staticBody)
            return;
        if (w * w > 0.0f)
            SetAwake(true);
        m_angularVelocity = w;
    }
    // Accumulates a force at the centre of mass for the next step; only dynamic bodies move.
    void ApplyForceToCenter(const b2Vec2& force)
    {
        if (m_type != b2_dynamicBody)
            return;
        SetAwake(true);
        m_force += force;
    }

    // Sweep and transform helpers of the solver.
    void SynchronizeFixtures();
    void SynchronizeTransform()
    {
        m_xf.q.Set(m_sweep.a);
        m_xf.p = m_sweep.c - b2Mul(m_xf.q, m_sweep.localCenter);
    }
    // Moves the start of the sweep to alpha and puts the body there.
    void Advance(float alpha)
    {
        m_sweep.Advance(alpha);
        m_sweep.c = m_sweep.c0;
        m_sweep.a = m_sweep.a0;
        SynchronizeTransform();
    }

    b2BodyType m_type;
    uint16_t m_flags;
    int32_t m_islandIndex;
    b2Transform m_xf;
    b2Sweep m_sweep;
    b2Vec2 m_linearVelocity;
    float m_angularVelocity;
    b2Vec2 m_force;
    float m_torque;
    b2World* m_world;
    b2Body* m_prev;
    b2Body* m_next;
    b2Fixture* m_fixtureList;
    int32_t m_fixtureCount;
    b2JointEdge* m_jointList;
    b2ContactEdge* m_contactList;
    float m_mass, m_invMass;
    float m_I, m_invI; // about the centre of mass
    float m_linearDamping;
    float m_angularDamping;
    float m_gravityScale;
    float m_sleepTime;
    void* m_userData;
    b2BodyOwner* m_owner;
};
