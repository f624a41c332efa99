#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

namespace
{
// No multisampling before the settings exist.
int32_t QualitySettingsGetAntiAliasing()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().antiAliasing : 0;
}

// Linear only where the device can show it; gamma before the settings exist.
int32_t QualitySettingsGetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace() : 0;
}

int32_t SystemInfoGetNpotSupport()
{
    return GetGraphicsCaps().npotSupport;
}

// Grouped by class, classes in case-insensitive order.
void RegisterPlayerBindingCalls()
{
    RegisterApplicationBindingCalls();
    RegisterInputBindingCalls();
    RegisterSettingsBindingCalls();
    RegisterTimeBindingCalls();
}
} // namespace

void RegisterSettingsBindingCalls()
{
    static const InternalCallEntry qualityCalls[] = {
        RADIR_ENGINE_CALL("QualitySettings::get_activeColorSpace", QualitySettingsGetActiveColorSpace),
        RADIR_ENGINE_CALL("QualitySettings::get_antiAliasing", QualitySettingsGetAntiAliasing),
    };
    ScriptingAddInternalCalls(qualityCalls);
    static const InternalCallEntry systemInfoCalls[] = {
        RADIR_ENGINE_CALL("SystemInfo::get_npotSupport", SystemInfoGetNpotSupport),
    };
    ScriptingAddInternalCalls(systemInfoCalls);
}

void AddPlayerBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterPlayerBindingCalls);
}
