#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Math.h"

class b2Contact;
class b2Fixture;
struct b2Manifold;

// Decides which fixture pairs may collide. The base filter uses the fixtures' groups, categories
// and masks.
class b2ContactFilter
{
public:
    virtual ~b2ContactFilter() = default;
    virtual bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB);
};

// The impulses the solver applied at each point of a contact in the last step.
struct b2ContactImpulse
{
    float normalImpulses[b2MaxManifoldPoints];
    float tangentImpulses[b2MaxManifoldPoints];
    int32_t count;
};

// Contact events, called inside the locked world step: the world can be read but not changed.
// The base listener ignores every event.
class b2ContactListener
{
public:
    virtual ~b2ContactListener() = default;
    virtual void BeginContact(b2Contact*) {}
    virtual void EndContact(b2Contact*) {}
    // Before the solve of a touching, non-sensor contact; the contact may be disabled here.
    virtual void PreSolve(b2Contact*, const b2Manifold* /*oldManifold*/) {}
    virtual void PostSolve(b2Contact*, const b2ContactImpulse*) {}
};

// Called for every fixture whose fat box overlaps the query box; false ends the query.
class b2QueryCallback
{
public:
    virtual ~b2QueryCallback() = default;
    virtual bool ReportFixture(b2Fixture* fixture) = 0;
};

// Called for every fixture the ray hits, in no particular order. Return 0 to end the cast, a
// fraction to clip the ray there, a negative value to ignore this fixture.
class b2RayCastCallback
{
public:
    virtual ~b2RayCastCallback() = default;
    virtual float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) = 0;
};
