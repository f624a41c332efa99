#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

// The engine's fixed rules for the components of one game object: the classes a class needs
// beside it, the classes that may not share a game object with it, and the classes of which a
// game object may hold several. A rule given for a class holds for every class registered as
// derived from it, so the tables are filled after the class registry is built: by the first
// query, or again by InitializeComponentRequirements.
//
// Threads: main thread only; the fill takes no lock.

// Ascending class ids, without repeats; empty for a class without rules.
const dynamic_array<int>& GetRequiredComponentClasses(int classID);
const dynamic_array<int>& GetConflictingComponentClasses(int classID);
// The exact class id only: a class derived from one that allows several does not.
bool AllowsMultipleComponents(int classID);

// Empties the tables and enters every rule against the registry as it is now.
void InitializeComponentRequirements();
