/*
 * Definition and class of the friction joint, which stores one linear and one angular impulse
 * total along with their limits. The totals feed both the warm start and the reaction getters.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2FrictionJointDef : public b2JointDef
{
    b2FrictionJointDef() { type = e_frictionJoint; }

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    float maxForce = 0.0f;
    // The solver multiplies this by the step time to get an impulse limit; at the default 0 the
    // angular part does nothing.
    float maxTorque = 0.0f;
};

// Resists relative motion up to a force and a torque: top-down friction.
class b2FrictionJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2FrictionJoint(const b2FrictionJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    // Dividing the step's impulse by its duration gives the average force.
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * m_linearImpulse; }
    float GetReactionTorque(float inv_dt) const override { return inv_dt * m_angularImpulse; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    // There is no target pose to restore, so the joint reports itself solved.
    bool SolvePositionConstraints(const b2SolverData&) override { return true; }

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;

    // Solver scratch.
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Mat22 m_linearMass;
    float m_angularMass;
};
