/*
 * Supplies the class registration and the bodies for the native test classes.
 */
#include "Runtime/Mono/Tests/MonoNativeTestClasses.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

namespace MonoTests
{
RADIR_IMPLEMENT_OBJECT_CLASS(ScriptCreated)
RADIR_IMPLEMENT_OBJECT_CLASS(CameraStandIn)

ScriptCreated::ScriptCreated(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

ScriptCreated::~ScriptCreated()
{
    // The count is static, so a test can still read it after the object is gone.
    ++s_destroyed;
}

void RegisterMonoNativeTestClasses()
{
    RegisterClassCallbacks(ScriptCreated::kClassID, &ScriptCreated::RegisterClass);
    RegisterClassCallbacks(CameraStandIn::kClassID, &CameraStandIn::RegisterClass);
}
} // namespace MonoTests
