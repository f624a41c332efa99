/*
 * Turns the main-thread program call into a logged error and ignores its arguments, so no state
 * changes.
 */
#include "Runtime/Device/GfxThreadableDevice.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

void GfxThreadableDevice::SetShadersMainThread(
    ShaderSubProgram* const*, const ShaderPropertySheet*, const ShaderPropertySheet*)
{
    RADIR_LOG_ERROR("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
