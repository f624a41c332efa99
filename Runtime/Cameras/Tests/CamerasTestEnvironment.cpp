#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <gtest/gtest.h>

namespace
{
RecordingGfxDevice* s_CamerasDevice = nullptr;
RenderSurfaceBase s_BackBufferColor {};
RenderSurfaceBase s_BackBufferDepth {};

// One recording device for the whole program, as the main device, with a back buffer of
// kTestScreenWidth x kTestScreenHeight; the engine's classes with the cameras' and those of the
// libraries above that the program links, as the player registers them.
class CamerasEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterLibrariesAboveCamerasForTests();
        StartObjectModelForTests();
        // A device that renders to textures, as the GL back end on Mesa does.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.supportsRenderTextures = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTextureSupport = 2;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        s_CamerasDevice = new RecordingGfxDevice(8);
        s_BackBufferColor.width = s_BackBufferDepth.width = kTestScreenWidth;
        s_BackBufferColor.height = s_BackBufferDepth.height = kTestScreenHeight;
        s_BackBufferColor.isColor = true;
        s_BackBufferColor.isBackBuffer = s_BackBufferDepth.isBackBuffer = true;
        s_CamerasDevice->SetBackBufferRecords(&s_BackBufferColor, &s_BackBufferDepth);
        SetGfxDevice(s_CamerasDevice);
        SetRealGfxDevice(s_CamerasDevice);
        CreateRenderSurfaceOwnerMap();
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete s_CamerasDevice;
        s_CamerasDevice = nullptr;
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
        RunShutdownCallbacks();
    }
};
[[maybe_unused]] testing::Environment* const s_CamerasEnvironment
    = testing::AddGlobalTestEnvironment(new CamerasEnvironment);
} // namespace

RecordingGfxDevice& GetCamerasTestDevice()
{
    return *s_CamerasDevice;
}
