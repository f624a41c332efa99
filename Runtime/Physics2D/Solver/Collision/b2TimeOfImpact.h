#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Distance.h"

struct b2TOIInput
{
    b2DistanceProxy proxyA;
    b2DistanceProxy proxyB;
    b2Sweep sweepA;
    b2Sweep sweepB;
    // The sweeps run over [0, tMax].
    float tMax;
};

struct b2TOIOutput
{
    enum State : int32_t
    {
        e_unknown = 0,
        e_failed = 1,
        e_overlapped = 2,
        e_touching = 3,
        e_separated = 4
    };

    State state;
    float t;
};

constexpr int32_t b2MaxTOIIterations = 20;
constexpr int32_t b2MaxTOIRootIterations = 50;

// The first time in [0, tMax] at which the two swept proxies come within the target distance
// (their radii less three linear slops), by conservative advancement along separating axes.
void b2TimeOfImpact(b2TOIOutput* output, const b2TOIInput* input);
