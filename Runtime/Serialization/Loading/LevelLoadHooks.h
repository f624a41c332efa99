#pragma once

// The player layer's steps of a single or first-scene activation, installed from above the
// object model. Null entries are skipped.
struct LevelLoadHooks
{
    // Hides the on-screen keyboard, first in a single or first-scene activation.
    void (*hideOnScreenKeyboard)();
    // Destroys the previous level's objects and scenes and reports the time it took.
    void (*unloadPreviousLevel)();
    // The player's after-level-load step.
    void (*resetAfterLevelLoad)();
    // Restarts the time manager's level-load timing.
    void (*resetLevelLoadTiming)();
};

// The table must outlive its use; null removes it. Main thread.
void SetLevelLoadHooks(const LevelLoadHooks* hooks);
const LevelLoadHooks* GetLevelLoadHooks();
