#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

// What every joint reads of its two bodies at the start of a velocity solve, and writes back.
struct b2JointBodies
{
    int32_t indexA, indexB;
    b2Vec2 localCenterA, localCenterB;
    float mA, mB, iA, iB;
    b2Vec2 cA, cB;
    float aA, aB;
    b2Vec2 vA, vB;
    float wA, wB;

    static b2JointBodies Read(const b2Joint* joint, const b2SolverData& data)
    {
        b2JointBodies b;
        const b2Body* bodyA = joint->m_bodyA;
        const b2Body* bodyB = joint->m_bodyB;
        b.indexA = bodyA->m_islandIndex;
        b.indexB = bodyB->m_islandIndex;
        b.localCenterA = bodyA->m_sweep.localCenter;
        b.localCenterB = bodyB->m_sweep.localCenter;
        b.mA = bodyA->m_invMass;
        b.mB = bodyB->m_invMass;
        b.iA = bodyA->m_invI;
        b.iB = bodyB->m_invI;
        b.cA = data.positions[b.indexA].c;
        b.aA = data.positions[b.indexA].a;
        b.vA = data.velocities[b.indexA].v;
        b.wA = data.velocities[b.indexA].w;
        b.cB = data.positions[b.indexB].c;
        b.aB = data.positions[b.indexB].a;
        b.vB = data.velocities[b.indexB].v;
        b.wB = data.velocities[b.indexB].w;
        return b;
    }

    void CaptureInto(b2JointSolverBodies* scratch) const
    {
        scratch->m_indexA = indexA;
        scratch->m_indexB = indexB;
        scratch->m_localCenterA = localCenterA;
        scratch->m_localCenterB = localCenterB;
        scratch->m_invMassA = mA;
        scratch->m_invMassB = mB;
        scratch->m_invIA = iA;
        scratch->m_invIB = iB;
    }

    // Applies the impulse P at the anchors rA and rB, with an extra angular impulse.
    void ApplyImpulse(const b2Vec2& rA, const b2Vec2& rB, const b2Vec2& P, float angular)
    {
        vA -= mA * P;
        wA -= iA * (b2Cross(rA, P) + angular);
        vB += mB * P;
        wB += iB * (b2Cross(rB, P) + angular);
    }

    void WriteVelocities(const b2SolverData& data) const
    {
        data.velocities[indexA].v = vA;
        data.velocities[indexA].w = wA;
        data.velocities[indexB].v = vB;
        data.velocities[indexB].w = wB;
    }
};

struct b2JointVelocities
{
    b2Vec2 vA;
    float wA;
    b2Vec2 vB;
    float wB;
};

struct b2JointPositions
{
    b2Vec2 cA;
    float aA;
    b2Vec2 cB;
    float aB;
};

inline b2JointVelocities b2ReadJointVelocities(const b2SolverData& data, int32_t indexA, int32_t indexB)
{
    return {data.velocities[indexA].v, data.velocities[indexA].w, data.velocities[indexB].v, data.velocities[indexB].w};
}

inline void b2WriteJointVelocities(const b2SolverData& data, int32_t indexA, int32_t indexB, const b2Vec2& vA, float wA,
    const b2Vec2& vB, float wB)
{
    data.velocities[indexA].v = vA;
    data.velocities[indexA].w = wA;
    data.velocities[indexB].v = vB;
    data.velocities[indexB].w = wB;
}

inline b2JointPositions b2ReadJointPositions(const b2SolverData& data, int32_t indexA, int32_t indexB)
{
    return {data.positions[indexA].c, data.positions[indexA].a, data.positions[indexB].c, data.positions[indexB].a};
}

inline void b2WriteJointPositions(const b2SolverData& data, int32_t indexA, int32_t indexB, const b2Vec2& cA, float aA,
    const b2Vec2& cB, float aB)
{
    data.positions[indexA].c = cA;
    data.positions[indexA].a = aA;
    data.positions[indexB].c = cB;
    data.positions[indexB].a = aB;
}

// Applies the impulse P at the anchors rA and rB, with an extra angular impulse, to the
// velocities of the joint's two bodies.
inline void b2ApplyJointImpulse(const b2JointSolverBodies& s, const b2Vec2& rA, const b2Vec2& rB, const b2Vec2& P,
    float angular, b2Vec2& vA, float& wA, b2Vec2& vB, float& wB)
{
    vA -= s.m_invMassA * P;
    wA -= s.m_invIA * (b2Cross(rA, P) + angular);
    vB += s.m_invMassB * P;
    wB += s.m_invIB * (b2Cross(rB, P) + angular);
}

// The effective mass of a point constraint (rows x, y) and an angle constraint (row z) between
// anchors rA and rB.
inline b2Mat33 b2PointAngleMass(const b2Vec2& rA, const b2Vec2& rB, float mA, float mB, float iA, float iB)
{
    b2Mat33 K;
    K.ex.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    K.ey.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    K.ez.x = -rA.y * iA - rB.y * iB;
    K.ex.y = K.ey.x;
    K.ey.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    K.ez.y = rA.x * iA + rB.x * iB;
    K.ex.z = K.ez.x;
    K.ey.z = K.ez.y;
    K.ez.z = iA + iB;
    return K;
}

// The point rows alone.
inline b2Mat22 b2PointMass(const b2Vec2& rA, const b2Vec2& rB, float mA, float mB, float iA, float iB)
{
    b2Mat22 K;
    K.ex.x = mA + mB + iA * rA.y * rA.y + iB * rB.y * rB.y;
    K.ex.y = -iA * rA.y * rA.x - iB * rB.y * rB.x;
    K.ey.x = K.ex.y;
    K.ey.y = mA + mB + iA * rA.x * rA.x + iB * rB.x * rB.x;
    return K;
}

// A soft constraint of the given effective mass behaves as a damped spring: gamma softens the
// mass and bias feeds the error C back as a velocity.
inline void b2SoftConstraint(float mass, float frequencyHz, float dampingRatio, float h, float C, float* gamma, float* bias)
{
    const float omega = b2TwoPi * frequencyHz;
    const float d = 2.0f * mass * dampingRatio * omega;
    const float k = mass * omega * omega;
    float g = h * (d + h * k);
    g = g != 0.0f ? 1.0f / g : 0.0f;
    *gamma = g;
    *bias = C * h * k * g;
}

// Accumulates impulse into accumulated, keeping its length within maxImpulse; returns the part
// actually applied.
inline b2Vec2 b2AccumulateClamped(b2Vec2* accumulated, const b2Vec2& impulse, float maxImpulse)
{
    const b2Vec2 old = *accumulated;
    *accumulated += impulse;
    if (accumulated->LengthSquared() > maxImpulse * maxImpulse)
    {
        accumulated->Normalize();
        *accumulated *= maxImpulse;
    }
    return *accumulated - old;
}
