#pragma once

// What loading asks of the procedural-material system, which lives above this library and
// installs these only while it exists: without them loading takes its paths without substances.
// Main thread.
struct ProceduralLoadingHooks
{
    // Whether queued substance work is not yet done.
    bool (*isProcessing)();
    // One main-thread step of the system.
    void (*update)(bool skipAnimation);
    // Returns once nothing is being processed.
    void (*waitForAll)();
};

void SetProceduralLoadingHooks(const ProceduralLoadingHooks* hooks);
// Null while no system exists.
const ProceduralLoadingHooks* GetProceduralLoadingHooks();
