#pragma once

class AssetBundle;

// What the player does around a scene replacing the current one, and when an asset bundle's
// files go. Main thread only.

// Destroys every game object of the current scenes that is neither marked to survive the load
// nor persistent, roots first, then forgets the scene records and prints the time it took.
void UnloadPreviousLevel();

// Resets per-level engine state once a single or first-scene load has woken its objects.
void ResetAfterLevelLoad();

// Unregisters the bundle, closes its serialized files (destroying what was loaded from them, or
// leaving those objects alive without a file), destroys the bundle object, unmounts and releases
// its archive and lets go of its working folder. A bundle whose archive is already gone only
// unregisters and logs "Resource file has already been unloaded.".
void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadLoadedObjects);

// Hands the scene loader the three steps it calls back into the player for; start-up does it.
void InstallLevelTransitionHooks();
