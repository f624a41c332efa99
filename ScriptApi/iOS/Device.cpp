/*
 * Forwards the device generation query to the host and describes the class to the runtime, with
 * that query as its one method.
 */
#include "ScriptApi/iOS/Device.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine::iOS
{
int32_t Device::get_generation()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.iOS.Device::get_generation()")();
}

RADIR_MANAGED_CLASS(Device, managed::Object, "RadirEngine.iOS", "Device")
{
    builder.Sealed();
    RADIR_METHOD(get_generation);
}
} // namespace RadirEngine::iOS
