#pragma once

#include <cstdint>

// Identity of a live object. Run-time objects take negative even ids, objects read from files
// positive even ids handed out by the persistent manager; 0 means no object.
using InstanceID = int32_t;

// How an object comes into being; passed through the factory to every constructor.
enum ObjectCreationMode : int
{
    kCreateObjectDefault = 0, // main thread; enters the instance-id map under its lock
    kCreateObjectFromLoadingThread = 1, // not entered; the loader registers it later on the main thread
    kCreateObjectLockHeld = 2, // the caller already holds the instance-id map lock
};

// The occasion an after-load call is made for (Object::OnAfterLoad).
enum AwakeFromLoadMode : int
{
    kAwakeDefault = 0, // attached to an inactive game object, or a plain reset
    kAwakeFromFileLoad = 3, // read from a serialized file
    kAwakeNewObject = 4, // created or cloned at run time
    kAwakeActivated = 8, // its game object became active
};
