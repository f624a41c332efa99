/*
 * Checks how listener objects built from optional callbacks are wired to posted notifications and
 * to the controller's rendering steps. Each test fills in a few callbacks, registers the object or
 * hands it to the controller, triggers events, and compares what the callbacks recorded with the
 * expected calls in order. Subscription counts, keyed by the listener's address, show that only
 * events with a callback are subscribed. The recording variables and listeners are locals captured
 * by reference or held by pointer, so the order in which they are declared and detached matters.
 */
#include "Classes/PluginBase/AppDelegateListener.h"
#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Classes/PluginBase/RenderPluginArrayDelegate.h"
#include "Classes/Tests/HostViewFixture.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

#include "Platform/AppKit/PlatformLocalNotification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ListenerTests = HostViewFixture;

const char* const kViewControllerNames[]
    = {kRadirViewWillAppear, kRadirViewDidAppear, kRadirViewWillDisappear, kRadirViewDidDisappear,
        kRadirViewDidLayoutSubviews, kRadirInterfaceWillChangeOrientation, kRadirInterfaceDidChangeOrientation};

TEST_F(ListenerTests, ViewControllerListenerHearsOnlyWhatItAnswersUntilUnregistered)
{
    // The callback is assigned before registering, and the count of 1 straight afterwards comes
    // from that single callback. A null name counts the listener's subscriptions under every name.
    int heard = 0;
    RadirViewControllerListener listener;
    listener.viewDidAppear = [&heard](const Notification&) { ++heard; };
    RegisterViewControllerListener(&listener);
    EXPECT_EQ(CountListenerSubscriptions(&listener, nullptr), 1);
    EXPECT_EQ(CountListenerSubscriptions(&listener, kRadirViewDidAppear), 1);
    // Seven names are posted but only one has a callback, so the counter must end at 1.
    for (const char* name : kViewControllerNames)
        PostNotification(name, nullptr, {});
    EXPECT_EQ(heard, 1);

    UnregisterViewControllerListener(&listener);
    EXPECT_EQ(CountListenerSubscriptions(&listener, nullptr), 0);
    PostNotification(kRadirViewDidAppear, nullptr, {});
    EXPECT_EQ(heard, 1);
}

TEST_F(ListenerTests, AppDelegateListenerWithoutOpenUrlStillHearsTheLifeCycle)
{
    std::vector<std::string> heard;
    AppDelegateListener listener;
    listener.didBecomeActive = [&heard](const Notification& n) { heard.push_back(n.name); };
    listener.didReceiveLocalNotification = [&heard](const Notification& n) { heard.push_back(n.name); };
    RegisterAppDelegateListener(&listener);
    EXPECT_EQ(CountListenerSubscriptions(&listener, nullptr), 2);

    // Opening a URL posts before the delegate answers.
    EXPECT_TRUE(m_Controller->OpenURL("radir://level/2", nullptr, nullptr));
    // The URL notification did go out, so its absence from the heard list below is due to the
    // listener having no callback for it.
    EXPECT_EQ(PostedCount("kRadirOnOpenURL"), 1);
    PlatformLocalNotification notification;
    notification.alertBody = "hi";
    m_Controller->DidReceiveLocalNotification(notification);
    PostNotification(kApplicationDidBecomeActiveNotification, nullptr, {});
    EXPECT_EQ(heard,
        (std::vector<std::string> {"kRadirDidReceiveLocalNotification", kApplicationDidBecomeActiveNotification}));
    // The listener is a local, so its subscriptions are dropped while it still exists.
    RemoveListenerSubscriptions(&listener, nullptr);
}

TEST_F(ListenerTests, RenderPluginArrayPassesOnlyWhatEachMemberAnswers)
{
    std::vector<std::string> calls;
    RenderPluginDelegate first;
    first.onFrameResolved = [&calls] { calls.push_back("first resolved"); };
    first.didBecomeActive = [&calls](const Notification&) { calls.push_back("first active"); };
    RenderPluginDelegate second;
    second.onAfterMainDisplaySurfaceRecreate = [&calls] { calls.push_back("second recreated"); };
    second.onFrameResolved = [&calls] { calls.push_back("second resolved"); };
    {
        // The inner scope destroys the array before the two members whose addresses it holds.
        RenderPluginArrayDelegate array;
        array.delegateArray = {&first, &second};
        array.onFrameResolved();
        array.onAfterMainDisplaySurfaceRecreate();
        RenderingSurfaceParams params = {};
        // Neither member answers this event, so the call must pass quietly and add nothing to the
        // list.
        array.onBeforeMainDisplaySurfaceRecreate(params);
        EXPECT_EQ(calls, (std::vector<std::string> {"first resolved", "second resolved", "second recreated"}));

        // Told of the display, the array and its members hear the life-cycle methods they answer.
        array.MainDisplayInited(nullptr);
        EXPECT_EQ(CountListenerSubscriptions(&array, kApplicationDidBecomeActiveNotification), 1);
        // The second member has only rendering callbacks, which leaves it no notification to
        // subscribe to.
        EXPECT_EQ(CountListenerSubscriptions(&second, nullptr), 0);
        calls.clear();
        PostNotification(kApplicationDidBecomeActiveNotification, nullptr, {});
        // One post gives two entries: one through the first member's own subscription, one passed
        // on by the array.
        EXPECT_EQ(calls, (std::vector<std::string> {"first active", "first active"}));
    }
    // A freed delegate leaves no subscription behind.
    calls.clear();
    // Only the array's share disappears; the first member is still alive and subscribed, so two
    // entries become one.
    PostNotification(kApplicationDidBecomeActiveNotification, nullptr, {});
    EXPECT_EQ(calls, (std::vector<std::string> {"first active"}));
}

TEST_F(ListenerTests, RenderDelegateHearsAroundEverySurfaceRebuild)
{
    std::vector<std::string> calls;
    RenderPluginDelegate plugin;
    plugin.onBeforeMainDisplaySurfaceRecreate = [&calls](const RenderingSurfaceParams& params)
    { calls.push_back("before " + std::to_string(params.renderWidth)); };
    plugin.onAfterMainDisplaySurfaceRecreate = [&calls] { calls.push_back("after"); };
    // Set before the window and graphics start, so that the delegate hears the first surface being
    // built.
    m_Controller->SetRenderDelegate(&plugin);
    CreateWindowAndUI();
    m_Controller->SelectRenderingAPI();
    m_Controller->CallbackGfxInited();
    EXPECT_EQ(calls, (std::vector<std::string> {"before 750", "after"}));
    // The controller belongs to the fixture and outlives this local delegate, so its pointer is
    // cleared first.
    m_Controller->SetRenderDelegate(nullptr);
}
} // namespace
