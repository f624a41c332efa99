#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/InstanceID.h"

class Object;

// The managed object of an engine object: its cached wrapper, else a new wrapper of the script
// class of its class id (or of the nearest base that has one) connected to it. Null for null, for
// a script component without its managed instance (those get it from their script, never here)
// and for a class with no script class up its base chain. Main thread.
ScriptingObjectPtr GetManagedWrapper(Object* object);
// The same for an instance id; 0 gives null, a stored object is loaded on demand.
ScriptingObjectPtr GetManagedWrapperForInstanceID(InstanceID instanceID);

// Ties a wrapper to an engine object under the instance-id map lock, so a wrapper made
// concurrently for the same object is not installed twice: an object that already has one keeps
// it (the new one is left to the collector, unconnected); otherwise the wrapper gets the object's
// pointer and instance id and the object pins it. Answers the object's wrapper.
ScriptingObjectPtr ConnectManagedWrapper(ScriptingObjectPtr wrapper, Object* object);

// The engine class id a managed class stands for, walking up its bases while they derive from
// RadirEngine.Object; ScriptableObject counts as MonoBehaviour. -1 when none does.
int ClassIDFromManagedClass(ScriptingClassPtr klass);

// A managed object kept alive by the pinned handle in the slot, made (and pinned) when the slot is
// empty or its target is gone; the object's first field receives the slot's address.
ScriptingObjectPtr GetOrCreatePinnedManagedObject(ScriptingGCHandle* slot, ScriptingClassPtr klass);
