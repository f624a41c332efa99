#pragma once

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

void RegisterMonoNativeTestClasses();
} // namespace MonoTests
