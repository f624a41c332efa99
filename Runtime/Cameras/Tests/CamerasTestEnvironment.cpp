#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

namespace
{
// One recording device for the whole program, as the main device.
class CamerasEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        m_Device = new RecordingGfxDevice(8);
        SetGfxDevice(m_Device);
        SetRealGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete m_Device;
        m_Device = nullptr;
        RunShutdownCallbacks();
    }

private:
    RecordingGfxDevice* m_Device = nullptr;
};
[[maybe_unused]] testing::Environment* const s_CamerasEnvironment
    = testing::AddGlobalTestEnvironment(new CamerasEnvironment);
} // namespace
