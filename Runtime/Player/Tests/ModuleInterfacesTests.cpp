/*
 * Checks what the module accessors answer when no module is installed, and how the colour space
 * and the renderer type follow the state they are derived from. Fake graphics hooks and a
 * registered listener write to or read from file-level variables, so each test puts the shared
 * hooks, listeners and renderer type it changed back before it ends.
 */
#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RenderingPluginList.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
bool gSupportsSRGB;
std::vector<std::string> gDeviceEvents;

void RecordDeviceEvent(int event, int deviceType)
{
    // The entry is event first, then device: NotifyGraphicsDeviceEvent(16, 1) arrives here as
    // event 1 of type 16 and is stored as "1:16".
    gDeviceEvents.push_back(std::to_string(event) + ":" + std::to_string(deviceType));
}

TEST(ModuleInterfaces, SlotsNoModuleFillsAnswerNull)
{
    EXPECT_EQ(GetLightingObserverModule(), nullptr);
    EXPECT_EQ(GetTerrainModule(), nullptr);
    EXPECT_EQ(GetOcclusionModule(), nullptr);
    EXPECT_EQ(GetFramePacingModule(), nullptr);
    EXPECT_EQ(GetVRModule(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIParticleSystem(), nullptr);
}

TEST(ModuleInterfaces, ActiveColorSpaceFollowsThePlayerSettingsAndTheDevice)
{
    ASSERT_EQ(GetGameManager(kPlayerSettingsSlot), nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
    EXPECT_EQ(GetCachedColorSpace(), -1) << "nothing is cached before the settings exist";

    ScopedManager<PlayerSettings> settings;
    SetGameManager(kPlayerSettingsSlot, settings.object);
    PlayerSettingsGraphicsHooks hooks;
    hooks.supportsSRGB = [] { return gSupportsSRGB; };
    SetPlayerSettingsGraphicsHooks(hooks);

    // Linear colour space as stored, read back the way loaded settings are.
    struct Case
    {
        bool sRGB;
        int expected;
    };
    settings->OnAfterLoad(kAwakeFromFileLoad);
    // Read from the loaded settings, so the case with sRGB support compares against what they ask
    // for; without support the answer falls back to 0.
    const int desired = settings->GetDesiredColorSpace();
    for (const Case& c : {Case {false, 0}, Case {true, desired}})
    {
        gSupportsSRGB = c.sRGB;
        EXPECT_EQ(GetActiveColorSpace(), c.expected);
        EXPECT_EQ(GetCachedColorSpace(), c.expected);
    }
    SetPlayerSettingsGraphicsHooks({});
}

TEST(ModuleInterfaces, DeviceEventsRecordTheRendererAndReachTheListeners)
{
    EXPECT_EQ(GetPluginRendererType(), 4);
    GetGlobalCallbacks().graphicsDeviceEvent.Register(&RecordDeviceEvent);
    NotifyGraphicsDeviceEvent(16, 0);
    EXPECT_EQ(GetPluginRendererType(), 16);
    NotifyGraphicsDeviceEvent(16, 1);
    EXPECT_EQ(GetPluginRendererType(), 16) << "only a created device changes the renderer";
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(&RecordDeviceEvent);
    EXPECT_EQ(gDeviceEvents, (std::vector<std::string> {"0:16", "1:16"}));
    // Puts the renderer type back to the 4 the test started from. The listener is already gone, so
    // nothing more is recorded.
    NotifyGraphicsDeviceEvent(4, 0);
}

TEST(ModuleInterfaces, NoNativePluginIsRegistered)
{
    EXPECT_EQ(GetNativePluginCount(), 0);
    EXPECT_TRUE(GetRenderingPluginList().empty());
    // Has no result to check: with an empty plugin list the call only has to return.
    InvokePluginRenderEvents(1);
}
} // namespace
