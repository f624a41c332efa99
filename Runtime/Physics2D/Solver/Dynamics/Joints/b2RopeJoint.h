/*
 * Declares a joint that limits the distance between two anchors, and its definition. The length
 * and direction found at the start of a step are stored in the joint for its velocity iterations.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2RopeJointDef : public b2JointDef
{
    b2RopeJointDef() { type = e_ropeJoint; }

    b2Vec2 localAnchorA = b2Vec2(-1.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(1.0f, 0.0f);
    // At the default 0 any distance between the anchors counts as stretched.
    float maxLength = 0.0f;
};

// Keeps two anchors at most maxLength apart; closer they move freely.
class b2RopeJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2RopeJoint(const b2RopeJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    // m_u points from A to B and the impulse is never positive, so the force on B points back
    // towards A.
    b2Vec2 GetReactionForce(float inv_dt) const override { return (inv_dt * m_impulse) * m_u; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_maxLength;
    float m_length;
    float m_impulse;

    // Solver scratch.
    b2Vec2 m_u;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
    b2LimitState m_state;
};
