#pragma once

#include "Runtime/ObjectModel/FileLocalObjectID.h"
#include "Runtime/ObjectModel/InstanceID.h"

class Object;

// The object model's view of the persistent manager, which lives in the serialization library
// above it. The manager installs its entry points once at start-up; until then (and in programs
// without one) objects simply have no file side: nothing is loaded, detached or converted.
struct PersistentManagerHooks
{
    // Forgets the file identity of the id; `destroying` also marks the stored object destroyed.
    void (*detachObjectFromFile)(InstanceID instanceID, bool destroying);
    // The object the loading thread is still producing under the id, or null.
    Object* (*findThreadedObject)(InstanceID instanceID);
    // Whether the id names a stored object that could be loaded.
    bool (*isObjectAvailable)(InstanceID instanceID);
    // Loads the object from its file (on the main thread), or null.
    Object* (*loadObjectByInstanceID)(InstanceID instanceID);
    // Inside a read: the object for a reference, produced but not read yet when needed.
    Object* (*produceObjectWithoutReading)(InstanceID instanceID);
    FileLocalObjectID (*instanceIDToLocalIdentifier)(InstanceID instanceID);
    InstanceID (*localIdentifierToInstanceID)(const FileLocalObjectID& identifier);
};

// Installs the hooks (the table must outlive its use); null removes them. Main thread, at
// start-up or shut-down only.
void SetPersistentManagerHooks(const PersistentManagerHooks* hooks);
const PersistentManagerHooks* GetPersistentManagerHooks();
