#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2TimeStep.h"

class b2BlockAllocator;

enum b2JointType : int32_t
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_gearJoint = 6,
    e_wheelJoint = 7,
    e_weldJoint = 8,
    e_frictionJoint = 9,
    e_ropeJoint = 10,
    e_motorJoint = 11
};

enum b2LimitState : int32_t
{
    e_inactiveLimit = 0,
    e_atLowerLimit = 1,
    e_atUpperLimit = 2,
    e_equalLimits = 3
};

// The head of every joint definition.
struct b2JointDef
{
    b2JointType type = e_unknownJoint;
    void* userData = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    bool collideConnected = false;
};

// The two bodies' island indices, local centres of mass and inverse masses, captured at the
// start of each solve.
struct b2JointSolverBodies
{
    int32_t m_indexA = 0;
    int32_t m_indexB = 0;
    b2Vec2 m_localCenterA = b2Vec2(0.0f, 0.0f);
    b2Vec2 m_localCenterB = b2Vec2(0.0f, 0.0f);
    float m_invMassA = 0.0f;
    float m_invMassB = 0.0f;
    float m_invIA = 0.0f;
    float m_invIB = 0.0f;
};

// Constrains the relative motion of two bodies. Created and destroyed by the world; solved in
// islands with the contacts.
class b2Joint
{
public:
    virtual b2Vec2 GetAnchorA() const = 0;
    virtual b2Vec2 GetAnchorB() const = 0;
    virtual b2Vec2 GetReactionForce(float inv_dt) const = 0;
    virtual float GetReactionTorque(float inv_dt) const = 0;
    // Writes the joint's definition as C-like text through the solver log.
    virtual void Dump();
    virtual void ShiftOrigin(const b2Vec2&) {}
    virtual ~b2Joint() = default;

    virtual void InitVelocityConstraints(const b2SolverData& data) = 0;
    virtual void SolveVelocityConstraints(const b2SolverData& data) = 0;
    // True when the position error is within tolerance.
    virtual bool SolvePositionConstraints(const b2SolverData& data) = 0;

    b2JointType GetType() const { return m_type; }
    b2Body* GetBodyA() const { return m_bodyA; }
    b2Body* GetBodyB() const { return m_bodyB; }
    b2Joint* GetNext() const { return m_next; }
    void* GetUserData() const { return m_userData; }
    bool GetCollideConnected() const { return m_collideConnected; }

    // Null for an unknown type.
    static b2Joint* Create(const b2JointDef* def, b2BlockAllocator* allocator);
    static void Destroy(b2Joint* joint, b2BlockAllocator* allocator);

    b2JointType m_type;
    b2Joint* m_prev;
    b2Joint* m_next;
    b2JointEdge m_edgeA;
    b2JointEdge m_edgeB;
    b2Body* m_bodyA;
    b2Body* m_bodyB;
    int32_t m_index;
    bool m_islandFlag;
    bool m_collideConnected;
    void* m_userData;

protected:
    explicit b2Joint(const b2JointDef* def);

    // The Dump lines every kind shares: definition name, bodies and collideConnected.
    void DumpHead(const char* definitionName) const;
    void DumpTail() const;
};
