#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/Plane.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include "Runtime/Particles/EmissionBatch.h"
#include "Runtime/Particles/Modules/WindZoneRecord.h"
#include "Runtime/Particles/SubEmitterRecords.h"

#include <cstdint>

// A particle system's mutable playback and update state; never serialized. Main thread, or the
// system's update job while it runs.
//
// Stopped: playing false, needsRestart true. Playing: playing true. Stopping: playing and
// stopEmitting, particles still alive. Culled: culled, out of the playing list, culledTime set.
struct ParticleSystemRunState
{
    ParticleSystemRunState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    // Scaled time added by updates and not yet consumed by sub-steps.
    float pendingTime = 0.0f;
    float startDelayRemaining = 0.0f;
    bool playing = false;
    // Stays set once set: every later Play restarts the cycle.
    bool needsRestart = true;
    bool stopEmitting = false;
    int64_t collisionRayBudget = 0;
    int64_t collisionRayCursor = 0;
    bool drivenAsSubEmitter = false;
    bool recordSubEmitterBirths = false;
    // Whether the system may run the procedural (closed-form) simulation, and a veto on it for
    // this run.
    bool proceduralAllowed = true;
    bool proceduralDisabled = false;
    // Set when the scaling changed; the next sync sends the system its own transform change.
    bool transformDirty = false;
    bool culled = false;
    bool firstUpdate = true;
    double culledTime = 0.0;
    int32_t loopCount = 0;
    // The emitter of the current update.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f previousEmitterPosition;
    Vector3f emitterVelocity;
    Vector3f shapeScale {1.0f, 1.0f, 1.0f};
    Vector3f emitterScale {1.0f, 1.0f, 1.0f};
    // In the simulation space: emitter-local when the system moves with its transform.
    Vector3f boundsMin;
    Vector3f boundsMax;
    float largestScriptedSize = 0.0f;
    // Position in the current cycle, 0 .. lengthInSec.
    float time = 0.0f;
    // The sub-emitters of the running update, copied before its job (empty while the sub module
    // is off), and the births the job collects for the sync point within the buffer's capacity.
    dynamic_array<SubEmitterEmission> birthSubEmitters {kMemParticles};
    dynamic_array<SubEmitterEmission> collisionSubEmitters {kMemParticles};
    dynamic_array<SubEmitterEmission> deathSubEmitters {kMemParticles};
    dynamic_array<SubEmitterBirth> subEmitterBirths {kMemParticles};
    int32_t subEmitterBirthCapacity = 0;
    // The collision module's planes of the running update, in the simulation space.
    dynamic_array<Plane> collisionPlanes {kMemTempAlloc};
    // The wind zones of the running update (external forces module), freed when it finishes.
    dynamic_array<WindZoneRecord> windZones {kMemTempAlloc};
    // What the sub-steps of a procedural run emitted; rows are rebuilt from it in closed form.
    dynamic_array<EmissionBatch> emissionBatches {kMemDynamicArray};
    // The emission step's interval (1 / last amount) and its fractional carry.
    float emissionAccumulator[2] = {0.0f, 0.0f};
};
