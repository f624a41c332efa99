#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

class Object;
class TypeTree;

// What a serialized file needs to know of script behaviours, whose classes live above this
// library. The scripting module installs them; without them a behaviour is stored under its
// class's record like any other object.
struct ScriptTypeHooks
{
    // The script a behaviour was made from and that script's id, derived from the identity of the
    // class it names, so it is the same in every file; false when the behaviour names no script.
    bool (*scriptOf)(Object& behaviour, InstanceID& script, Hash128& scriptID);
    // The layout a behaviour of that script has now: the behaviour's own fields followed by the
    // script class's; false when the script or its class cannot be found yet.
    bool (*currentTree)(Object& behaviour, InstanceID script, TypeTree& tree, TransferFlags flags);
    // The id the behaviour's script reference holds (0 for none), read without loading anything:
    // callable on the loading thread.
    InstanceID (*scriptReferenceOf)(const Object& behaviour);
    // A behaviour produced from a file, not read yet, and the script the file names for it (the
    // script object when it is produced or alive, else null): the behaviour takes the script and,
    // when the script's class is known, the instance its fields will be read into. Called on the
    // loading thread, under the persistent manager's locks.
    void (*produced)(Object& behaviour, InstanceID script, Object* scriptObject);
};

// Idempotent; null removes them.
void SetScriptTypeHooks(const ScriptTypeHooks* hooks);
const ScriptTypeHooks* GetScriptTypeHooks();
