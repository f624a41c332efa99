#pragma once

// What the player does around a scene replacing the current one. Main thread only.

// Destroys every game object of the current scenes that is neither marked to survive the load
// nor persistent, roots first, then forgets the scene records and prints the time it took.
void UnloadPreviousLevel();

// Resets per-level engine state once a single or first-scene load has woken its objects.
void ResetAfterLevelLoad();

// Hands the scene loader the three steps it calls back into the player for; start-up does it.
void InstallLevelTransitionHooks();
