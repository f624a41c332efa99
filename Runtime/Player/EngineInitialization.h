#pragma once

// The engine's own initialisation and clean-up, called from the host entry points
// (PlayerStartup.h). Main thread only.

// Deletion thread, class registry, read manager, message registry, manager class ids, modules
// and class initialisers. Always true.
bool InitializeEngine();
// Runs once (later calls return true at once and print nothing): prints the engine version, then
// job system, class post-initialisers, message dispatch table and built-in resources.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Destroys every object, then undoes InitializeEngine and InitializeEngineGraphics.
void CleanupEngine();
// Game objects first, then (under the instance-id map lock) the plain objects, the managers of
// slots 26 down to 1 and last everything left, which is where PlayerSettings goes.
void DestroyAllObjects();
// The persistent manager's remaps of the two built-in resource files.
void RegisterBuiltinResources(const char* contentsFolder);
