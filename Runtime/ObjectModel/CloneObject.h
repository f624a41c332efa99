#pragma once

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/TempRemapTable.h"

class Object;

// Cloning copies an object and, for a game object or a component, the whole game object
// hierarchy below it: every game object, component and Transform gets a new object of the same
// class, component data is copied through a memory stream, and references inside the copied set
// are redirected to the clones. References outside the set stay.
//
// Threads: main thread. Objects are produced under the instance-id map lock; copying and awaking
// run without it.

// A clone named "<name>(Clone)" and awake; null when the source is null or cannot be created.
Object* CloneObject(Object* source);
// The same, with the clone's root placed at the world position and rotation.
Object* InstantiateObject(Object* source, const Vector3f& position, const Quaternionf& rotation);
// Clone, name and placement without awaking (the caller awakes the table later).
Object* InstantiateObjectHierarchy(
    Object* source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
// Production, data copy and remapping; fills the table with every source-clone pair.
Object* CloneObjectHierarchy(Object* source, TempRemapTable& table);
// Clears the clones' hide flags and makes their after-load calls as new objects.
void AwakeClones(const TempRemapTable& table);

// Gives a new clone of a script component (class 114 or derived) the source's script and its
// own managed instance, as it is produced: the data copy and the remapping then reach that
// instance, so every clone of a set is bound before the first of them wakes. The scripting layer
// installs it; without it a clone is bound when it wakes.
using CloneScriptFunction = void (*)(Object& clone, const Object& source);
void SetCloneScriptFunction(CloneScriptFunction function);
