#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
int32_t QualitySettingsGetAntiAliasing()
{
    return GetQualitySettings().GetCurrent().antiAliasing;
}

// Grouped by class, classes in case-insensitive order.
void RegisterPlayerBindingCalls()
{
    RegisterApplicationBindingCalls();
    RegisterInputBindingCalls();
    static const InternalCallEntry qualityCalls[] = {
        RADIR_ENGINE_CALL("QualitySettings::get_antiAliasing", QualitySettingsGetAntiAliasing),
    };
    ScriptingAddInternalCalls(qualityCalls);
    RegisterTimeBindingCalls();
}
} // namespace

void AddPlayerBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterPlayerBindingCalls);
}
