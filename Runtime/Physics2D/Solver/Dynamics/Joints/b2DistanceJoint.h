/*
 * Definition and class of the distance joint. The definition's values are copied at construction,
 * and the solver then works on the members, where m_impulse is carried between steps while the
 * scratch values are rebuilt in each InitVelocityConstraints.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

struct b2DistanceJointDef : public b2JointDef
{
    // The type tag is what b2Joint::Create switches on to pick the class.
    b2DistanceJointDef() { type = e_distanceJoint; }

    b2Vec2 localAnchorA = b2Vec2(0.0f, 0.0f);
    b2Vec2 localAnchorB = b2Vec2(0.0f, 0.0f);
    float length = 1.0f;
    // 0: a rigid rod; above 0: a spring of that frequency.
    float frequencyHz = 0.0f;
    // Has no effect while frequencyHz is 0.
    float dampingRatio = 0.0f;
};

// Keeps two anchor points at a distance, rigidly or as a damped spring.
class b2DistanceJoint : public b2Joint, public b2JointSolverBodies
{
public:
    explicit b2DistanceJoint(const b2DistanceJointDef* def);

    b2Vec2 GetAnchorA() const override { return m_bodyA->GetWorldPoint(m_localAnchorA); }
    b2Vec2 GetAnchorB() const override { return m_bodyB->GetWorldPoint(m_localAnchorB); }
    b2Vec2 GetReactionForce(float inv_dt) const override { return (inv_dt * m_impulse) * m_u; }
    // The impulse acts along the line through the anchors, so it leaves no separate torque.
    float GetReactionTorque(float) const override { return 0.0f; }
    void Dump() override;

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    // Zero for a rigid rod, as is m_gamma.
    float m_bias;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_gamma;
    float m_impulse;
    float m_length;

    // Solver scratch.
    b2Vec2 m_u;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
};
