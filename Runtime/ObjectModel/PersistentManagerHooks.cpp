/*
 * Keeps one process-wide pointer to the persistent manager's function table and sends on-demand
 * loading, reads and id conversion through it. Each function using the table tests the pointer
 * first: with none installed, loads give null and conversions give an empty identifier or id 0.
 */
#include "Runtime/ObjectModel/PersistentManagerHooks.h"

#include "Runtime/ObjectModel/PPtr.h"

namespace
{
const PersistentManagerHooks* gPersistentManagerHooks = nullptr;
}

void SetPersistentManagerHooks(const PersistentManagerHooks* hooks)
{
    gPersistentManagerHooks = hooks;
}

const PersistentManagerHooks* GetPersistentManagerHooks()
{
    return gPersistentManagerHooks;
}

Object* LoadObjectOnDemand(InstanceID instanceID)
{
    // A run-time object that is gone stays gone.
    if (instanceID <= 0 || gPersistentManagerHooks == nullptr)
        return nullptr;
    return gPersistentManagerHooks->loadObjectByInstanceID(instanceID);
}

void InstanceIDToFileLocalObjectID(InstanceID instanceID, FileLocalObjectID& identifier)
{
    identifier = gPersistentManagerHooks != nullptr ? gPersistentManagerHooks->instanceIDToLocalIdentifier(instanceID)
                                                    : FileLocalObjectID {};
}

void FileLocalObjectIDToInstanceID(const FileLocalObjectID& identifier, InstanceID& instanceID)
{
    instanceID
        = gPersistentManagerHooks != nullptr ? gPersistentManagerHooks->localIdentifierToInstanceID(identifier) : 0;
}

Object* ResolveInstanceIDForRead(InstanceID instanceID, bool loading)
{
    if (!loading)
        return DereferencePPtr(instanceID);
    // Only id 0 is stopped here. Negative ids do go on to the hook, unlike in LoadObjectOnDemand,
    // which turns away everything below 1.
    if (instanceID == 0 || gPersistentManagerHooks == nullptr)
        return nullptr;
    return gPersistentManagerHooks->produceObjectWithoutReading(instanceID);
}
