#pragma once

#include <memory>

// A view's size in points, as touches are located in it.
struct PlatformView
{
    float width = 0.0f;
    float height = 0.0f;
    // Off, the view is given one finger at a time: a finger that comes down while another is
    // down is not delivered to it, from its press to its release.
    bool multipleTouchEnabled = false;
};

// Phases of a touch as the platform reports them.
enum PlatformTouchPhase : int
{
    kTouchPhaseBegan = 0,
    kTouchPhaseMoved = 1,
    kTouchPhaseStationary = 2,
    kTouchPhaseEnded = 3,
    kTouchPhaseCancelled = 4,
};

// One finger (or stylus) on the screen, as the platform reports it: the same object from its
// began to its end, updated at each event. Shared references compare by identity.
struct PlatformTouch
{
    const PlatformView* view = nullptr;
    int phase = kTouchPhaseBegan;
    double timestamp = 0.0; // seconds
    float x = 0.0f, y = 0.0f; // location in the view, points, origin top-left
    float previousX = 0.0f, previousY = 0.0f;
    int tapCount = 1;
    int type = 0; // 0 direct, 1 indirect, 2 stylus
    float force = 0.0f;
    float maximumPossibleForce = 0.0f;
    float majorRadius = 0.0f;
    float majorRadiusTolerance = 0.0f;
};

using PlatformTouchRef = std::shared_ptr<PlatformTouch>;
