#include "Runtime/Texturing/TexturingRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/Texture3D.h"

namespace
{
// The built-ins need a device; a program without one (a tool) has none to bind them to.
void PostInitializeTexture2D()
{
    if (HasGfxDevice())
        InitializeBuiltinTextures();
}

void RegisterTexturingClasses()
{
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass, nullptr, &PostInitializeTexture2D);
    RegisterClassCallbacks(Cubemap::kClassID, &Cubemap::RegisterClass);
    RegisterClassCallbacks(Texture3D::kClassID, &Texture3D::RegisterClass);
}

void ApplyAnisotropicFilteringMode(int mode)
{
    Texture::SetAnisotropicFilteringMode(mode, false);
}

void ApplyTextureQualityLimit(int limit)
{
    Texture::SetTextureQualityLimit(limit, true);
}

void RegisterTexturingModule()
{
    QualitySettingsAppliers appliers = GetQualitySettingsAppliers();
    appliers.setAnisotropicFilteringMode = &ApplyAnisotropicFilteringMode;
    appliers.setTextureQualityLimit = &ApplyTextureQualityLimit;
    SetQualitySettingsAppliers(appliers);
}
} // namespace

void RegisterTexturing()
{
    AddProgramClassRegistration(&RegisterTexturingClasses);
    AddProgramModuleRegistration(&RegisterTexturingModule);
}
