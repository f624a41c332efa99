#include "Runtime/Cameras/CamerasRegistration.h"

#include "Runtime/Cameras/LightProbes.h"
#include "Runtime/Cameras/LightmapSettings.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterCamerasClasses()
{
    RegisterClassCallbacks(RenderSettings::kClassID, &RenderSettings::RegisterClass, &RenderSettings::InitializeClass,
        nullptr, &RenderSettings::CleanupClass);
    RegisterClassCallbacks(LightProbes::kClassID, &LightProbes::RegisterClass);
    RegisterClassCallbacks(LightmapSettings::kClassID, &LightmapSettings::RegisterClass,
        &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass);
}
} // namespace

void RegisterCameras()
{
    AddProgramClassRegistration(&RegisterCamerasClasses);
}
