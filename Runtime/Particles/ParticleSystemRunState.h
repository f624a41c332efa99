#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

// A particle system's mutable playback and update state; never serialized. Main thread, or the
// system's update job while it runs.
struct ParticleSystemRunState
{
    ParticleSystemRunState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    bool playing = false;
    bool needsRestart = true;
    bool stopEmitting = false;
    float culledTime = 0.0f;
    // Whether the system may run the procedural (closed-form) simulation, and a veto on it until
    // the next after-load step.
    bool proceduralAllowed = false;
    bool proceduralDisabled = false;
    // Set when the scaling changed; the next sync sends the system its own transform change.
    bool transformDirty = false;
    float largestScriptedSize = 0.0f;
    // The emitter of the current update.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity;
};
