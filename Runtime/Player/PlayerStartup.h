#pragma once

class LoadSceneOperation;

// The engine's host entry points, in the order the host calls them:
//
//   StartRuntime -> PlayerInitEngineNoGraphics -> PlayerInitEngineGraphics -> LoadStartupScene
//   -> PlayerLoop once per frame -> ShutdownPlayer -> StopRuntime
//
// The split exists because the graphics device appears only after the host built its view, and
// the first scene must not load before the first frame is scheduled. A false result of either
// init entry point makes the host print its own failure line and exit; nothing partial is
// undone here. Main thread only.

// Process-wide services: main-thread id, the thread's temporary allocator, the file system and
// the start-up callbacks. Later calls do nothing.
void StartRuntime(int argumentCount, const char* const* arguments);
// Everything that needs no graphics device, ending with the first six global managers of
// "globalgamemanagers" in `dataFolder` ("<bundle>/Data"); `contentsFolder` is the bundle itself.
bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* contentsFolder);
// Graphics-dependent initialisation and the remaining global managers with the preloaded assets
// of "globalgamemanagers.assets".
bool PlayerInitEngineGraphics();
// An empty active scene, then "level0" loaded to completion. False when there is no first scene
// to load or it failed to load (a missing or damaged "level0" or "sharedassets0.assets"), which
// fails the start-up.
bool LoadStartupScene();
// The build index LoadStartupScene loads: 0 unless the host starts a run elsewhere (an index the
// host has checked against the build list).
void SetStartupSceneIndex(int buildIndex);
// Always true.
bool ShutdownPlayer(bool forceQuit);
// Does nothing unless StartRuntime ran; afterwards only process exit is left.
void StopRuntime();

// The iPhone player's platform code.
int GetRuntimePlatform();

// Starts the load of the first scene of the build settings' list as "level0" with
// "sharedassets0.assets". Synchronously the load completes before the call returns and the
// result is null; asynchronously the queued operation is returned with the caller's reference.
// Null, with an error logged, when the list has no scene: there is nothing to load.
LoadSceneOperation* LoadLevelZero(bool asynchronous);
