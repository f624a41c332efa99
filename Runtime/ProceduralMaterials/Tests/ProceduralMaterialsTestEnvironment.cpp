/*
 * Brings the engine up once for the whole test program and takes it down after the last test. A
 * static registers the environment before main runs; googletest then calls SetUp, which registers
 * the classes and installs one recording device, and finally TearDown.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <gtest/gtest.h>

namespace
{
TextureRecordingDevice* s_ProceduralDevice = nullptr;

// One recording device for the program: textures take their ids from it at construction.
class ProceduralMaterialsEnvironment : public testing::Environment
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
        s_ProceduralDevice = new TextureRecordingDevice();
        SetGfxDevice(s_ProceduralDevice);
        SetRealGfxDevice(s_ProceduralDevice);
        CreateRenderSurfaceOwnerMap();
    }
    void TearDown() override
    {
        // Both device pointers are cleared first, so that neither still points at the device once
        // it is deleted.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete s_ProceduralDevice;
        s_ProceduralDevice = nullptr;
        RunShutdownCallbacks();
    }
};
// Googletest takes ownership of the environment and deletes it.
[[maybe_unused]] testing::Environment* const s_ProceduralEnvironment
    = testing::AddGlobalTestEnvironment(new ProceduralMaterialsEnvironment);
} // namespace

// To be called only between SetUp and TearDown, as the pointer is null outside them.
TextureRecordingDevice& GetTextureRecordingDevice()
{
    return *s_ProceduralDevice;
}
