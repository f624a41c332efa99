#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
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
        s_TextureDevice = new TextureRecordingDevice();
        SetGfxDevice(s_TextureDevice);
        SetRealGfxDevice(s_TextureDevice);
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
