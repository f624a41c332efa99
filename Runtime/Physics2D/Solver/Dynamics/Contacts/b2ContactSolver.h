/*
 * Holds the contact solver and the per-contact records it iterates over. A b2ContactSolverDef
 * hands in the island's contact, position and velocity arrays, which the solver refers to by
 * pointer. InitializeVelocityConstraints and WarmStart come before the repeated
 * SolveVelocityConstraints, StoreImpulses follows so the next step can start warm, and the
 * position passes work on their own records.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2TimeStep.h"

class b2Contact;
class b2StackAllocator;

// rA and rB run from each body's centre of mass to the contact point; the two masses are effective
// masses along the normal and the tangent.
struct b2VelocityConstraintPoint
{
    b2Vec2 rA;
    b2Vec2 rB;
    float normalImpulse;
    float tangentImpulse;
    float normalMass;
    float tangentMass;
    float velocityBias;
};

struct b2ContactVelocityConstraint
{
    b2VelocityConstraintPoint points[b2MaxManifoldPoints];
    b2Vec2 normal;
    b2Mat22 normalMass; // inverse of K
    // Couples the two normal impulses of a two-point manifold, which the block solve needs.
    b2Mat22 K;
    int32_t indexA;
    int32_t indexB;
    float invMassA, invMassB;
    float invIA, invIB;
    float friction;
    float restitution;
    float tangentSpeed;
    int32_t pointCount;
    int32_t contactIndex;
};

// Geometry stays in body-local form because bodies move between position iterations and world
// values must be rebuilt each time.
struct b2ContactPositionConstraint
{
    b2Vec2 localPoints[b2MaxManifoldPoints];
    b2Vec2 localNormal;
    b2Vec2 localPoint;
    int32_t indexA;
    int32_t indexB;
    float invMassA, invMassB;
    b2Vec2 localCenterA, localCenterB;
    float invIA, invIB;
    b2Manifold::Type type;
    float radiusA, radiusB;
    int32_t pointCount;
};

struct b2ContactSolverDef
{
    b2TimeStep step;
    b2Contact** contacts;
    int32_t count;
    b2Position* positions;
    b2Velocity* velocities;
    b2StackAllocator* allocator;
};

// Sequential impulses on the contacts of one island: friction, then the normal impulses (a block
// solve for two-point manifolds), then Baumgarte position correction.
class b2ContactSolver
{
public:
    explicit b2ContactSolver(b2ContactSolverDef* def);
    ~b2ContactSolver();

    // A copy would share the raw constraint array pointers with the original.
    b2ContactSolver(const b2ContactSolver&) = delete;
    b2ContactSolver& operator=(const b2ContactSolver&) = delete;

    void InitializeVelocityConstraints();
    void WarmStart();
    void SolveVelocityConstraints();
    void StoreImpulses();
    bool SolvePositionConstraints();
    // Moves only the two bodies of the time-of-impact event.
    bool SolveTOIPositionConstraints(int32_t toiIndexA, int32_t toiIndexB);

    b2TimeStep m_step;
    b2Position* m_positions;
    b2Velocity* m_velocities;
    b2StackAllocator* m_allocator;
    b2ContactPositionConstraint* m_positionConstraints;
    b2ContactVelocityConstraint* m_velocityConstraints;
    b2Contact** m_contacts;
    int m_count;
};
