#pragma once

// The 2D physics module as the core sees it (published with SetIPhysics2D). The player loop's two
// 2D hooks call these; the contact, query and particle services join with contact reporting.
//
// Threads: main thread only.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // Once per fixed step: step the world, write poses back, report.
    virtual void Physics2DFixedUpdate() = 0;
    // Once per frame after the fixed-step loop: move interpolating bodies between steps.
    virtual void Physics2DInterpolate() = 0;
};
