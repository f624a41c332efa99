#pragma once

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/NamedObject.h"

// Engine classes of the bridge's tests, registered before the class registry is built.
namespace MonoTests
{
// An engine object that script constructors create: notes its reset and wake-up.
class ScriptCreated : public NamedObject
{
    RADIR_OBJECT_CLASS(ScriptCreated, NamedObject, 326)

public:
    ScriptCreated(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptCreated() override;
    void Reset() override { ++resets; }
    void OnAfterLoad(AwakeFromLoadMode mode) override { awakeMode = mode; }

    int resets = 0;
    int awakeMode = -1;
    static inline int s_destroyed = 0;
};

// A component with the camera's class id, for the image effects of scripts on its game object.
class CameraStandIn : public Behaviour
{
    RADIR_OBJECT_CLASS(CameraStandIn, Behaviour, 20)

public:
    CameraStandIn(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode)
    {
    }
    void AddToManager() override { }
    void RemoveFromManager() override { }
};

void RegisterMonoNativeTestClasses();
} // namespace MonoTests
