#include "Runtime/Player/SettingsClassRegistration.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

void RegisterSettingsClasses()
{
    RegisterClassCallbacks(PlayerSettings::kClassID, &PlayerSettings::RegisterClass, &PlayerSettings::InitializeClass,
        &PlayerSettings::PostInitializeClass);
    RegisterClassCallbacks(QualitySettings::kClassID, &QualitySettings::RegisterClass);
    RegisterClassCallbacks(BuildSettings::kClassID, &BuildSettings::RegisterClass);
}
