/*
 * Brings up the engine modules, a recording graphics device and the error shader once for the
 * whole test program, and takes them down after the last test. The environment is handed to
 * GoogleTest during static initialisation, so its SetUp runs before the first test. The two
 * accessors at the end give tests the shared device and shader, and are usable only once SetUp has
 * run.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <gtest/gtest.h>

namespace
{
TextureRecordingDevice* s_MaterialsDevice = nullptr;
Shader* s_MaterialsErrorShader = nullptr;

// One recording device for the program (textures take their ids from it), GLSL programs built by
// the scripted factory, and an error shader made from text as the built-in one would be.
class MaterialsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        RunProgramModuleRegistrations();
        s_MaterialsDevice = new TextureRecordingDevice();
        s_MaterialsDevice->Init(2); // an OpenGL ES 3 device that takes GLSL text programs
        SetGfxDevice(s_MaterialsDevice);
        SetRealGfxDevice(s_MaterialsDevice);
        CreateRenderSurfaceOwnerMap();
        // Set before the error shader is made, because building a shader's programs from text goes
        // through this factory.
        SetGlslGpuProgramFactory(&BuildScriptedMaterialsProgram);
        // A copy, not a reference: the test capabilities last just for building the error shader,
        // and each MaterialsTest sets them again for itself.
        const GraphicsCaps saved = GetGraphicsCaps();
        ConfigureMaterialsCaps();
        s_MaterialsErrorShader = MakeMaterialsShader(kMaterialsErrorShaderText);
        Shader::SetErrorShader(s_MaterialsErrorShader);
        GetGraphicsCaps() = saved;
    }
    void TearDown() override
    {
        // Destroyed first, while the device its programs were made on still exists.
        DestroyObjectNow(s_MaterialsErrorShader);
        Shader::ReleaseDefaultRuntimeShader();
        SetGlslGpuProgramFactory(nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete s_MaterialsDevice;
        s_MaterialsDevice = nullptr;
        RunShutdownCallbacks();
    }
};
[[maybe_unused]] testing::Environment* const s_MaterialsEnvironment
    = testing::AddGlobalTestEnvironment(new MaterialsEnvironment);
} // namespace

TextureRecordingDevice& GetTextureRecordingDevice()
{
    return *s_MaterialsDevice;
}

Shader* GetMaterialsErrorShader()
{
    return s_MaterialsErrorShader;
}
