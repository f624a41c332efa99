/*
 * Connects the material and shader classes to program start-up. RegisterMaterials only queues
 * callbacks; they later register the classes with their clean-up functions, add the internal calls
 * and install the module's services. The graphics callback then prepares the error shader and the
 * first time values.
 */
#include "Runtime/Materials/MaterialsRegistration.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialBindingCalls.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/ShaderBindingCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void CleanupShaderClass()
{
    Shader::ReleaseDefaultRuntimeShader();
}

void CleanupMaterialClass()
{
    Radir::CleanupDefaultMaterials();
}

void RegisterMaterialsClasses()
{
    RegisterClassCallbacks(Radir::Material::kClassID, &Radir::Material::RegisterClass, nullptr, nullptr,
        &CleanupMaterialClass);
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass, nullptr, nullptr, &CleanupShaderClass);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass);
}

// Once the built-in resources are registered: the error shader every unusable shader falls back
// to, and the first built-in time values.
void StartShadersWithGraphics()
{
    // Both steps below serve drawing, and the time values are stored in the device, so a run
    // without one skips them.
    if (!HasGfxDevice())
        return;
    Shader::GetErrorShader();
    // A negative time asks for the time manager's current time, or 0 when there is no manager.
    ShaderDef::SetBuiltinTimeValues(-1.0f);
}

void RegisterMaterialsModule()
{
    // The services are read, changed and written back so that those set by other modules survive.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.applyPendingShaderChanges = &Shader::ProcessPendingChanges;
    SetPlayerLoopServices(services);
    // Unregistering first keeps a repeated call from leaving the callback registered twice.
    GetGlobalCallbacks().graphicsInitialized.Unregister(&StartShadersWithGraphics);
    GetGlobalCallbacks().graphicsInitialized.Register(&StartShadersWithGraphics);
}
} // namespace

void RegisterMaterials()
{
    AddProgramClassRegistration(&RegisterMaterialsClasses);
    AddEngineInternalCallRegistration(&RegisterMaterialBindingCalls);
    AddEngineInternalCallRegistration(&RegisterShaderBindingCalls);
    AddProgramModuleRegistration(&RegisterMaterialsModule);
}
