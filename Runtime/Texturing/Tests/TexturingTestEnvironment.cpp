#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <gtest/gtest.h>

namespace
{
TextureRecordingDevice* s_TextureDevice = nullptr;

// One recording device for the whole program: textures take their ids from it at construction.
class TexturingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        // The engine's classes with the texture classes, as the program registers them.
        RegisterTexturing();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        RunProgramModuleRegistrations();
        s_TextureDevice = new TextureRecordingDevice();
        SetGfxDevice(s_TextureDevice);
        SetRealGfxDevice(s_TextureDevice);
        CreateRenderSurfaceOwnerMap();
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete s_TextureDevice;
        s_TextureDevice = nullptr;
        RunShutdownCallbacks();
    }
};
[[maybe_unused]] testing::Environment* const s_TexturingEnvironment
    = testing::AddGlobalTestEnvironment(new TexturingEnvironment);
} // namespace

TextureRecordingDevice& GetTextureRecordingDevice()
{
    return *s_TextureDevice;
}
