/*
 * Connects the script setter of a projector's far clip plane to native code: registration gives
 * the bridge a one-entry table, and the bound function stores the value before running the
 * projector's check.
 */
#include "Runtime/Cameras/Effects/ProjectorBindingCalls.h"

#include "Runtime/Cameras/Effects/Projector.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"

namespace
{
// The consistency check keeps an orthographic range from collapsing.
void ProjectorSetFarClipPlane(ScriptingObjectPtr self, float farClipPlane)
{
    Projector* projector = ScriptingObjectToNative<Projector>(self);
    projector->m_FarClipPlane = farClipPlane;
    // Must follow the store, because the check takes no argument and can see only the member.
    projector->CheckConsistency();
}
} // namespace

void RegisterProjectorBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Projector::set_farClipPlane", ProjectorSetFarClipPlane),
    };
    ScriptingAddInternalCalls(calls);
}
