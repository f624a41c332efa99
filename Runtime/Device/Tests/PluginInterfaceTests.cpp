/*
 * Tests how native plug-ins find engine interfaces and hear about graphics events. Interfaces are
 * stored under two-part identifiers in a registry, reached through its function table or through
 * free functions. NotifyGraphicsDeviceEvent passes device events to callbacks and plug-ins, while
 * IssuePluginEvent carries render events. The callbacks record into file-level variables, which
 * each test clears before it checks them.
 */
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Plugins/GraphicsPluginInterface.h"
#include "Runtime/Device/Plugins/PluginInterfaceRegistry.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RenderingPluginList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The registry exists between the start-up and shut-down callbacks the test environment runs.
TEST(PluginInterfaceRegistry, TheFirstRegistrationOfAnIdentifierStays)
{
    int first = 0, second = 0;
    // Both halves take part in the lookup: an identifier that differs in either one finds nothing.
    const PluginInterfaceGUID guid {0x1111, 0x2222};
    const PluginInterfaceRegistryFunctions& registry = GetInterfaceRegistry();
    registry.RegisterInterface(guid, &first);
    registry.RegisterInterface(guid, &second);
    EXPECT_EQ(registry.GetInterface(guid), &first);
    EXPECT_EQ(GetInterface(PluginInterfaceGUID {0x1111, 0x2223}), nullptr) << "only the second half differs";
    EXPECT_EQ(GetInterface(PluginInterfaceGUID {0x1110, 0x2222}), nullptr);

    // Identifiers ordered by both halves as unsigned numbers.
    int high = 0;
    // The top bit is set here, and the next identifier shares its first half with an earlier one
    // but has a smaller second half. Both must be found without disturbing the earlier entry.
    RegisterInterface(PluginInterfaceGUID {0xFFFFFFFFFFFFFFFFull, 1}, &high);
    RegisterInterface(PluginInterfaceGUID {0x1111, 0x1}, &second);
    EXPECT_EQ(GetInterface(PluginInterfaceGUID {0xFFFFFFFFFFFFFFFFull, 1}), &high);
    EXPECT_EQ(GetInterface(PluginInterfaceGUID {0x1111, 0x1}), &second);
    EXPECT_EQ(GetInterface(guid), &first);
}

int s_DeviceEvents[4];
int s_DeviceEventCount = 0;

void RecordPluginDeviceEvent(int eventType, int renderer)
{
    s_DeviceEvents[0] = eventType;
    s_DeviceEvents[1] = renderer;
    ++s_DeviceEventCount;
}

TEST(GraphicsPluginInterface, PluginsFindTheRendererAndReceiveDeviceEvents)
{
    auto* graphics = static_cast<GraphicsPluginInterface*>(GetInterface(kGraphicsPluginInterfaceGUID));
    ASSERT_NE(graphics, nullptr) << "registered at start-up under its identifier";
    // The numbers are pinned because a plug-in looks the interface up by value; changing them
    // would break that lookup.
    EXPECT_EQ(kGraphicsPluginInterfaceGUID.first, 0x7CBA0A9CA4DDB544ull);
    EXPECT_EQ(kGraphicsPluginInterfaceGUID.second, 0x8C5AD4926EB17B11ull);

    s_DeviceEventCount = 0;
    graphics->RegisterDeviceEventCallback(&RecordPluginDeviceEvent);
    // The renderer comes first in this call, but the callback receives the event type first. The
    // notification also sets what GetRenderer returns. The count of one shows that registering
    // does not call the callback by itself.
    NotifyGraphicsDeviceEvent(kGfxRendererOpenGLES3x, 0);
    EXPECT_EQ(graphics->GetRenderer(), kGfxRendererOpenGLES3x);
    EXPECT_EQ(s_DeviceEventCount, 1);
    EXPECT_EQ(s_DeviceEvents[0], 0);
    EXPECT_EQ(s_DeviceEvents[1], kGfxRendererOpenGLES3x);

    graphics->UnregisterDeviceEventCallback(&RecordPluginDeviceEvent);
    graphics->UnregisterDeviceEventCallback(&RecordPluginDeviceEvent); // not registered: no change
    NotifyGraphicsDeviceEvent(kGfxRendererOpenGLES3x, 1);
    EXPECT_EQ(s_DeviceEventCount, 1);
}

std::vector<int> s_RenderEvents;

void RecordRenderEvent(int eventID)
{
    s_RenderEvents.push_back(eventID);
}

TEST(GraphicsPluginInterface, RenderEventsRunOnlyWithADevice)
{
    const RenderingPlugin plugin {nullptr, &RecordRenderEvent, nullptr};
    RegisterNativePlugin(plugin);
    s_RenderEvents.clear();
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    // The recording device exists but was never installed in the global slot, and the slot is what
    // decides whether the plug-in event runs.
    ASSERT_FALSE(HasGfxDevice());
    device.IssuePluginEvent(7);
    EXPECT_TRUE(s_RenderEvents.empty()) << "no device: nothing runs";

    device.IssuePluginEventWithCallback(&RecordRenderEvent, 9);
    EXPECT_EQ(s_RenderEvents, std::vector<int> {9}) << "the callback form runs on the device it is given";
    UnregisterNativePlugin(plugin);
}

std::vector<std::string> s_DeviceEventOrder;

// The two recorders take their arguments in opposite orders and write them as received, so the
// strings below check the argument order as well as the sequence.
void RecordCallbackEvent(int eventType, int renderer)
{
    s_DeviceEventOrder.push_back("callback " + std::to_string(eventType) + ":" + std::to_string(renderer));
}

void RecordPluginEvent(int renderer, int eventType)
{
    s_DeviceEventOrder.push_back("plug-in " + std::to_string(renderer) + ":" + std::to_string(eventType));
}

// The engine's device-event callbacks hear an event before the native plug-ins, which get the
// renderer first and the event second.
TEST(GraphicsPluginInterface, DeviceEventsReachTheCallbacksBeforeThePlugins)
{
    const RenderingPlugin plugin {&RecordPluginEvent, nullptr, nullptr};
    RegisterNativePlugin(plugin);
    GetGlobalCallbacks().graphicsDeviceEvent.Register(&RecordCallbackEvent);
    s_DeviceEventOrder.clear();
    NotifyGraphicsDeviceEvent(kGfxRendererOpenGLES3x, 1);
    // Both registrations outlive the test unless they are undone, and would then receive the
    // events of later tests.
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(&RecordCallbackEvent);
    UnregisterNativePlugin(plugin);
    // Event 1 for renderer 11 reads "1:11" in the callback and "11:1" in the plug-in.
    EXPECT_EQ(s_DeviceEventOrder, (std::vector<std::string> {"callback 1:11", "plug-in 11:1"}));
}
} // namespace
