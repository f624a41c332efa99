#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Math.h"

// Timings of the last step in milliseconds.
struct b2Profile
{
    float step;
    float collide;
    float solve;
    float solveInit;
    float solveVelocity;
    float solvePosition;
    float broadphase;
    float solveTOI;
};

// Handed by reference to every solver stage.
struct b2TimeStep
{
    float dt;
    float inv_dt; // 1/dt, or 0 when dt <= 0
    float dtRatio; // dt times the previous step's 1/dt: scales warm-start impulses
    int32_t velocityIterations;
    int32_t positionIterations;
    bool warmStarting;
};

// Centre of mass and angle of an island body, solved in place.
struct b2Position
{
    b2Vec2 c;
    float a;
};

struct b2Velocity
{
    b2Vec2 v;
    float w;
};

// What joints see of an island solve.
struct b2SolverData
{
    b2TimeStep step;
    b2Position* positions;
    b2Velocity* velocities;
};
