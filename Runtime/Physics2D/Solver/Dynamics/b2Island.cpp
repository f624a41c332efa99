/*
 * Advances one island of bodies, either over a whole step or over what remains after a time of
 * impact. Both solves copy poses and velocities from the bodies into m_positions and m_velocities,
 * let the constraint solvers change those arrays in place, integrate, and write the results back.
 * A body's m_islandIndex is its slot in the body, position and velocity arrays alike, so
 * everything must be added before solving and keep its place. Solve also applies forces, runs
 * joints and decides on sleep, while SolveTOI deals with contacts only. Both finally hand the
 * contact impulses to the listener.
 */
#include "Runtime/Physics2D/Solver/Dynamics/b2Island.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2StackAllocator.h"
#include "Runtime/Physics2D/Solver/Common/b2Timer.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2ContactSolver.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

namespace
{
// Moves one body by a step of its velocity. Large velocities are scaled down to the per-step
// limits (not clamped per axis), and the limited velocity is the one kept.
void IntegrateIslandBody(float h, b2Position* position, b2Velocity* velocity)
{
    // With a limit of 2, a step translation of (3, 4) has length 5, so the velocity is scaled by
    // 2/5 and the body moves (1.2, 1.6) in the same direction. Comparing squares saves the square
    // root for slower bodies, and a zero translation never reaches the division.
    const b2Vec2 translation = h * velocity->v;
    const float translationSquared = b2Dot(translation, translation);
    if (translationSquared > g_Box2DTunables.maxTranslationSquared())
        velocity->v *= g_Box2DTunables.maxTranslation() / std::sqrt(translationSquared);

    const float rotation = h * velocity->w;
    if (rotation * rotation > g_Box2DTunables.maxRotationSquared())
        velocity->w *= g_Box2DTunables.maxRotation() / std::fabs(rotation);

    position->c += h * velocity->v;
    position->a += h * velocity->w;
}
} // namespace

b2Island::b2Island(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity, b2StackAllocator* allocator,
    b2ContactListener* listener)
{
    m_bodyCapacity = bodyCapacity;
    m_contactCapacity = contactCapacity;
    m_jointCapacity = jointCapacity;
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;

    m_allocator = allocator;
    m_listener = listener;

    m_bodies = static_cast<b2Body**>(m_allocator->Allocate(bodyCapacity * static_cast<int32_t>(sizeof(b2Body*))));
    m_contacts = static_cast<b2Contact**>(m_allocator->Allocate(contactCapacity * static_cast<int32_t>(sizeof(b2Contact*))));
    m_joints = static_cast<b2Joint**>(m_allocator->Allocate(jointCapacity * static_cast<int32_t>(sizeof(b2Joint*))));
    m_velocities = static_cast<b2Velocity*>(m_allocator->Allocate(m_bodyCapacity * static_cast<int32_t>(sizeof(b2Velocity))));
    m_positions = static_cast<b2Position*>(m_allocator->Allocate(m_bodyCapacity * static_cast<int32_t>(sizeof(b2Position))));
}

b2Island::~b2Island()
{
    // The stack allocator takes blocks back last in, first out, so these calls must stay the exact
    // reverse of the constructor's allocations.
    m_allocator->Free(m_positions);
    m_allocator->Free(m_velocities);
    m_allocator->Free(m_joints);
    m_allocator->Free(m_contacts);
    m_allocator->Free(m_bodies);
}

// Does not check the capacity: callers size the island or test it beforehand. A static body may
// join several islands in turn, and its index then refers to the latest one.
void b2Island::Add(b2Body* body)
{
    body->m_islandIndex = m_bodyCount;
    m_bodies[m_bodyCount] = body;
    ++m_bodyCount;
}

void b2Island::Solve(b2Profile* profile, const b2TimeStep& step, const b2Vec2& gravity, bool allowSleep)
{
    b2Timer timer;
    const float h = step.dt;

    // Integrate velocities; damping by an implicit factor stays stable at any damping.
    for (int32_t i = 0; i < m_bodyCount; ++i)
    {
        b2Body* b = m_bodies[i];
        const b2Vec2 c = b->m_sweep.c;
        const float a = b->m_sweep.a;
        b2Vec2 v = b->m_linearVelocity;
        float w = b->m_angularVelocity;

        // The pose before the step becomes the start of the sweep; the write-back below sets its
        // end. The time-of-impact search needs both.
        b->m_sweep.c0 = b->m_sweep.c;
        b->m_sweep.a0 = b->m_sweep.a;

        // Kinematic and static bodies keep the velocity they were given. Gravity is an
        // acceleration and is not multiplied by the inverse mass, unlike the force.
        if (b->m_type == b2_dynamicBody)
        {
            v += h * (b->m_gravityScale * gravity + b->m_invMass * b->m_force);
            w += h * b->m_invI * b->m_torque;
            // With h times damping equal to 3 the factor is 1/4, where an explicit 1 - 3 = -2
            // would reverse the velocity and make it grow.
            v *= 1.0f / (1.0f + h * b->m_linearDamping);
            w *= 1.0f / (1.0f + h * b->m_angularDamping);
        }

        m_positions[i].c = c;
        m_positions[i].a = a;
        m_velocities[i].v = v;
        m_velocities[i].w = w;
    }

    timer.Reset();

    b2SolverData solverData;
    solverData.step = step;
    solverData.positions = m_positions;
    solverData.velocities = m_velocities;

    b2ContactSolverDef contactSolverDef;
    contactSolverDef.step = step;
    contactSolverDef.contacts = m_contacts;
    contactSolverDef.count = m_contactCount;
    contactSolverDef.positions = m_positions;
    contactSolverDef.velocities = m_velocities;
    contactSolverDef.allocator = m_allocator;

    b2ContactSolver contactSolver(&contactSolverDef);
    // The constraints must be set up before the stored impulses can be applied to the velocities.
    contactSolver.InitializeVelocityConstraints();
    if (step.warmStarting)
        contactSolver.WarmStart();
    for (int32_t i = 0; i < m_jointCount; ++i)
        m_joints[i]->InitVelocityConstraints(solverData);
    profile->solveInit = timer.GetMilliseconds();

    timer.Reset();
    for (int32_t i = 0; i < step.velocityIterations; ++i)
    {
        // Contacts follow the joints, so within one pass no joint undoes what the contacts
        // corrected.
        for (int32_t j = 0; j < m_jointCount; ++j)
            m_joints[j]->SolveVelocityConstraints(solverData);
        contactSolver.SolveVelocityConstraints();
    }
    // Keeps the impulses in the manifolds, where the next step's warm start finds them.
    contactSolver.StoreImpulses();
    profile->solveVelocity = timer.GetMilliseconds();

    // Positions move only now, with the velocities that already satisfy the constraints; the loop
    // below then corrects the remaining position error.
    for (int32_t i = 0; i < m_bodyCount; ++i)
        IntegrateIslandBody(h, m_positions + i, m_velocities + i);

    timer.Reset();
    // Stays false if the iterations run out, or if there are none, and the island then cannot fall
    // asleep in this step.
    bool positionSolved = false;
    for (int32_t i = 0; i < step.positionIterations; ++i)
    {
        const bool contactsOkay = contactSolver.SolvePositionConstraints();
        bool jointsOkay = true;
        for (int32_t j = 0; j < m_jointCount; ++j)
        {
            // Called on its own line so that an unsatisfied joint does not short-circuit the calls
            // for the joints after it.
            const bool jointOkay = m_joints[j]->SolvePositionConstraints(solverData);
            jointsOkay = jointsOkay && jointOkay;
        }
        if (contactsOkay && jointsOkay)
        {
            positionSolved = true;
            break;
        }
    }

    // Static bodies are left alone.
    for (int32_t i = 0; i < m_bodyCount; ++i)
    {
        b2Body* body = m_bodies[i];
        if (body->m_type == b2_staticBody)
            continue;
        body->m_sweep.c = m_positions[i].c;
        body->m_sweep.a = m_positions[i].a;
        body->m_linearVelocity = m_velocities[i].v;
        body->m_angularVelocity = m_velocities[i].w;
        body->SynchronizeTransform();
    }
    profile->solvePosition = timer.GetMilliseconds();

    // Comes after the write-back, so the listener sees the bodies at their solved poses.
    Report(contactSolver.m_velocityConstraints);

    if (!allowSleep)
        return;

    // An island sleeps as a whole, so the body with the shortest rest decides: with rests of 0.6
    // and 0.3 seconds the island counts as resting for 0.3.
    float minSleepTime = FLT_MAX;
    const float linearTolerance = g_Box2DTunables.linearSleepTolerance();
    const float angularTolerance = g_Box2DTunables.angularSleepTolerance();
    const float linearToleranceSquared = linearTolerance * linearTolerance;
    const float angularToleranceSquared = angularTolerance * angularTolerance;
    for (int32_t i = 0; i < m_bodyCount; ++i)
    {
        b2Body* b = m_bodies[i];
        if (b->m_type == b2_staticBody)
            continue;
        // A body that may not sleep automatically is treated like a moving one. Its zero keeps the
        // whole island awake.
        if ((b->m_flags & b2Body::e_autoSleepFlag) == 0 || b->m_angularVelocity * b->m_angularVelocity > angularToleranceSquared ||
            b2Dot(b->m_linearVelocity, b->m_linearVelocity) > linearToleranceSquared)
        {
            b->m_sleepTime = 0.0f;
            minSleepTime = 0.0f;
        }
        else
        {
            b->m_sleepTime += h;
            minSleepTime = b2Min(minSleepTime, b->m_sleepTime);
        }
    }

    // Requiring solved positions prevents bodies from being frozen while they still overlap or a
    // joint is still apart.
    if (minSleepTime >= g_Box2DTunables.timeToSleep() && positionSolved)
    {
        for (int32_t i = 0; i < m_bodyCount; ++i)
            m_bodies[i]->SetAwake(false);
    }
}

// The two indices are the island slots of the pair whose impact caused this sub-step; the other
// bodies are neighbours touching them at that time.
void b2Island::SolveTOI(const b2TimeStep& subStep, int32_t toiIndexA, int32_t toiIndexB)
{
    // Velocities are taken as they stand. Gravity, forces and damping belong to Solve, and the
    // starts of the sweeps are not reset here.
    for (int32_t i = 0; i < m_bodyCount; ++i)
    {
        const b2Body* b = m_bodies[i];
        m_positions[i].c = b->m_sweep.c;
        m_positions[i].a = b->m_sweep.a;
        m_velocities[i].v = b->m_linearVelocity;
        m_velocities[i].w = b->m_angularVelocity;
    }

    b2ContactSolverDef contactSolverDef;
    contactSolverDef.contacts = m_contacts;
    contactSolverDef.count = m_contactCount;
    contactSolverDef.allocator = m_allocator;
    contactSolverDef.step = subStep;
    contactSolverDef.positions = m_positions;
    contactSolverDef.velocities = m_velocities;
    b2ContactSolver contactSolver(&contactSolverDef);

    // Push the event bodies apart at their time of impact first.
    for (int32_t i = 0; i < subStep.positionIterations; ++i)
    {
        if (contactSolver.SolveTOIPositionConstraints(toiIndexA, toiIndexB))
            break;
    }

    // The solved poses are the new safe start of both sweeps.
    m_bodies[toiIndexA]->m_sweep.c0 = m_positions[toiIndexA].c;
    // The next search for impacts starts from these poses; starting from the uncorrected ones
    // could find the same overlap again.
    m_bodies[toiIndexA]->m_sweep.a0 = m_positions[toiIndexA].a;
    m_bodies[toiIndexB]->m_sweep.c0 = m_positions[toiIndexB].c;
    m_bodies[toiIndexB]->m_sweep.a0 = m_positions[toiIndexB].a;

    // No warm start, and the impulses stay out of the manifolds: they belong to the sub-step.
    contactSolver.InitializeVelocityConstraints();
    for (int32_t i = 0; i < subStep.velocityIterations; ++i)
        contactSolver.SolveVelocityConstraints();

    // The sub-step's dt is only the time left after the impact, so this takes the bodies to the
    // end of the full step.
    const float h = subStep.dt;
    for (int32_t i = 0; i < m_bodyCount; ++i)
    {
        IntegrateIslandBody(h, m_positions + i, m_velocities + i);
        b2Body* body = m_bodies[i];
        body->m_sweep.c = m_positions[i].c;
        body->m_sweep.a = m_positions[i].a;
        body->m_linearVelocity = m_velocities[i].v;
        body->m_angularVelocity = m_velocities[i].w;
        body->SynchronizeTransform();
    }

    Report(contactSolver.m_velocityConstraints);
}

// Expects one constraint per island contact in the same order, as constraint i is matched with
// m_contacts[i]. The solver owning the array must still be alive. The callback runs while the
// world is locked.
void b2Island::Report(const b2ContactVelocityConstraint* constraints)
{
    if (m_listener == nullptr)
        return;

    for (int32_t i = 0; i < m_contactCount; ++i)
    {
        b2Contact* c = m_contacts[i];
        const b2ContactVelocityConstraint* vc = constraints + i;

        b2ContactImpulse impulse;
        impulse.count = vc->pointCount;
        for (int32_t j = 0; j < vc->pointCount; ++j)
        {
            // Only the first count entries are filled, so a listener must not read past them.
            impulse.normalImpulses[j] = vc->points[j].normalImpulse;
            impulse.tangentImpulses[j] = vc->points[j].tangentImpulse;
        }
        m_listener->PostSolve(c, &impulse);
    }
}
