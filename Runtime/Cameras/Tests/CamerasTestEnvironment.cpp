#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/ShaderSystem/Materials/MaterialsRegistration.h"
#include "Runtime/Texturing/TexturingRegistration.h"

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
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        Object::RunClassInitializers();
        RunProgramModuleRegistrations();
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
        Object::RunClassCleanups();
        RunShutdownCallbacks();
    }

private:
    RecordingGfxDevice* m_Device = nullptr;
};
[[maybe_unused]] testing::Environment* const s_CamerasEnvironment
    = testing::AddGlobalTestEnvironment(new CamerasEnvironment);
} // namespace
