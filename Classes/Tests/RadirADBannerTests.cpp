/*
 * Checks where an ad banner's view sits in its parent, and what the ad framework's events do to
 * the player and its scripts. The fixture's tests call the banner or fire events on its view, then
 * read back the view's geometry, the pause state or the delivered events. Two effects come late
 * and have to be drained by hand: a destroyed banner's view leaves its parent on the main queue,
 * and scripts hear of events in the host-event step. The last test takes the same path in a child
 * process with a started engine and counts the script callbacks.
 */
#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/Tests/HostOverlayFixture.h"
#include "Classes/UI/RadirADBanner.h"
#include "Classes/UI/RadirInterstitialAd.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptApi/iOS/ADBannerView.h"
#include "ScriptApi/iOS/ADInterstitialAd.h"

#include <memory>
#include <string>

namespace
{
// The parent P is 320 x 480; a medium rectangle is 300 x 250 in it, a banner 320 x 50.
class RadirADBannerTests : public HostOverlayFixture
{
protected:
    void SetUp() override
    {
        HostOverlayFixture::SetUp();
        m_Parent = std::make_unique<View>(Rect {0, 0, 320, 480});
    }
    void TearDown() override
    {
        // A destroyed banner's view is still queued for removal from the parent, so the queue runs
        // while the parent is alive.
        RunMainQueue();
        m_Parent.reset();
        HostOverlayFixture::TearDown();
    }

    std::unique_ptr<View> m_Parent;
};

TEST_F(RadirADBannerTests, CreatedBannerWaitsBelowTheParent)
{
    RadirADBanner banner(m_Parent.get(), 10);
    AdBannerView* view = banner.GetView();
    EXPECT_EQ(view->AdType(), kAdTypeBanner);
    EXPECT_EQ(view->Superview(), m_Parent.get());
    EXPECT_EQ(view->AutoresizingMask(), 18);
    EXPECT_EQ(view->ContentScaleFactor(), Screen::MainScreen()->Scale());
    EXPECT_EQ(view->Delegate(), &banner);
    // The touch surface answers 1 while the banner lives; after its destruction the same lookup
    // gives -1.
    EXPECT_EQ(GetViewTouchProcessing(view->TouchSurface()), 1);
    // Not visible and yet not hidden: a waiting banner is kept out of sight by its place alone.
    EXPECT_FALSE(banner.AdVisible());
    EXPECT_FALSE(view->IsHidden());
    // Placed while its bounds were still the parent's, then sized to fit.
    EXPECT_EQ(view->CenterY(), 480.0 + 480.0);
    EXPECT_EQ(view->Bounds().width, 320.0);
    EXPECT_EQ(view->Bounds().height, 50.0);
}

TEST_F(RadirADBannerTests, LayoutCodesPlaceTheBannerByAdType)
{
    // A code holds two fields of two bits, the low one vertical and the next horizontal: 0 is top
    // or left, 1 bottom or right, 2 centre, 3 manual. For the medium rectangle, 5 is binary 01 01,
    // so x = 320 - 150 = 170 and y = 480 - 125 = 355. The banner type is centred across whatever
    // the code.
    struct Case
    {
        int adType;
        int code;
        double x, y;
    };
    // User centre (100, 200); medium rectangle B = 300 x 250, banner B = 320 x 50.
    const Case cases[] = {
        {1, 10, 160, 240}, // centre, centre
        {0, 10, 160, 25}, // as code 0: top, centred
        {0, 0, 160, 25},
        {1, 5, 170, 355}, // bottom right
        {0, 5, 160, 455}, // bottom, centred
        {1, 0, 150, 125}, // top left
        {1, -1, 100, 200}, // manual
        {0, -1, 160, 200}, // manual y, centred
        {1, 15, 100, 200}, // both fields manual
        {0, 15, 160, 455}, // bit 0 only: bottom
        {0, 2, 160, 25}, // the second vertical bit is the medium rectangle's alone
        {1, 2, 150, 240},
    };
    for (const Case& c : cases)
    {
        RadirADBanner banner(m_Parent.get(), 0, c.adType);
        banner.PositionForUserLayout({100, 200});
        // The banner has to be showing before the layout, as one that isn't showing is put below
        // the parent whatever its code.
        banner.ShowBanner(true);
        banner.LayoutBanner(c.code);
        EXPECT_EQ(banner.GetView()->CenterX(), c.x) << "type " << c.adType << " code " << c.code;
        EXPECT_EQ(banner.GetView()->CenterY(), c.y) << "type " << c.adType << " code " << c.code;
    }
}

TEST_F(RadirADBannerTests, PositionsAreSinglePrecision)
{
    // Code -1 is manual in both fields, so the user's point takes effect without a call to
    // LayoutBanner.
    RadirADBanner banner(m_Parent.get(), -1, kAdTypeMediumRectangle);
    banner.ShowBanner(true);
    banner.PositionForUserLayout({100.1, 200.3});
    // 100.1 has no exact binary form, and its float and double roundings differ; a position kept
    // in double throughout would fail this exact comparison.
    EXPECT_EQ(banner.GetView()->CenterX(), double(100.1f));
    EXPECT_EQ(banner.GetView()->CenterY(), double(200.3f));
}

TEST_F(RadirADBannerTests, BannerNotShowingSitsBelowWhateverTheCode)
{
    for (int code : {-1, 0, 5, 10, 15})
    {
        RadirADBanner banner(m_Parent.get(), code, kAdTypeMediumRectangle);
        banner.ShowBanner(true);
        banner.ShowBanner(false);
        EXPECT_FALSE(banner.GetView()->IsHidden()) << "moved out, not hidden";
        // The resting centre is the parent's height plus the banner's own: 480 + 250 = 730. The
        // top edge is then at 730 - 125 = 605, clear of the parent's end at 480.
        EXPECT_EQ(banner.GetView()->CenterY(), 480.0 + 250.0) << code;
    }
}

// Both banners are hidden when the rotation starts, but only the one that was showing comes back
// when it ends.
TEST_F(RadirADBannerTests, RotationHidesAndShowsOnlyAShowingBanner)
{
    RadirADBanner showing(m_Parent.get(), 0);
    showing.ShowBanner(true);
    RadirADBanner waiting(m_Parent.get(), 0);
    PostNotification(kRadirInterfaceWillChangeOrientation, nullptr, {});
    EXPECT_TRUE(showing.GetView()->IsHidden());
    EXPECT_TRUE(waiting.GetView()->IsHidden());

    // The bounds change between the two notices, so the second one has to lay the banner out
    // afresh: its centre moves to 480 / 2 = 240 and its height drops from 50 to 32.
    m_Parent->SetBounds(Rect {0, 0, 480, 320});
    PostNotification(kRadirInterfaceDidChangeOrientation, nullptr, {});
    EXPECT_FALSE(showing.GetView()->IsHidden());
    EXPECT_TRUE(waiting.GetView()->IsHidden());
    EXPECT_EQ(showing.GetView()->CenterX(), 240.0) << "laid out in the new bounds";
    EXPECT_EQ(showing.GetView()->Bounds().height, 32.0);
}

TEST_F(RadirADBannerTests, ActionInsideTheApplicationPausesUntilItEnds)
{
    RadirADBanner banner(m_Parent.get(), 0);
    const std::string failures = RunWithLivePauseState(
        [&]
        {
            OVERLAY_CHECK(banner.GetView()->FireActionShouldBegin(true));
            // Leaving the application: no pause.
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);

            OVERLAY_CHECK(banner.GetView()->FireActionShouldBegin(false));
            OVERLAY_CHECK(CurrentPauseState() == kPlayerPaused);
            // The click is not reported when the action begins, only once it has finished.
            OVERLAY_CHECK(DeliverHostEventsToScripts().empty());

            banner.GetView()->FireActionDidFinish();
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);
            // One pause and one resume in all: the action that left the application added neither.
            OVERLAY_CHECK(PauseNotices() == (std::vector<bool> {true, false}));
            // Reported now, reaching the script in the next frame's host-event step.
            OVERLAY_CHECK(IsHostEventPending(kHostEventBannerClicked));
            OVERLAY_CHECK(DeliverHostEventsToScripts() == std::vector<int> {kHostEventBannerClicked});
        });
    EXPECT_EQ(failures, "");

    banner.GetView()->FireDidLoadAd();
    EXPECT_EQ(DeliverHostEventsToScripts(), std::vector<int> {kHostEventBannerLoaded});
}

TEST_F(RadirADBannerTests, FailedLoadPrintsMovesOutAndReports)
{
    RadirADBanner banner(m_Parent.get(), 0);
    banner.ShowBanner(true);
    ASSERT_EQ(banner.GetView()->CenterY(), 25.0);
    testing::internal::CaptureStdout();
    // The %s has to come out as it went in, which shows that the message is printed as text and
    // not used as a format.
    banner.GetView()->FireDidFailToReceiveAd("No ad %s to show");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADBannerView error: No ad %s to show\n");
    EXPECT_FALSE(banner.AdVisible());
    // The banner goes from its place at the top, centre 25, to the waiting place at 480 + 50 =
    // 530.
    EXPECT_EQ(banner.GetView()->CenterY(), 480.0 + 50.0);
    EXPECT_EQ(DeliverHostEventsToScripts(), std::vector<int> {kHostEventBannerFailedToLoad});
}

TEST_F(RadirADBannerTests, DestroyedBannerDropsTouchesAndLeavesOnTheMainQueue)
{
    auto banner = std::make_unique<RadirADBanner>(m_Parent.get(), 0);
    // Both pointers are taken before the banner goes; the view outlives it, being still among the
    // parent's subviews until the main queue runs.
    AdBannerView* view = banner->GetView();
    const PlatformView* surface = view->TouchSurface();
    banner.reset();
    EXPECT_EQ(GetViewTouchProcessing(surface), -1);
    EXPECT_EQ(view->Delegate(), nullptr);
    // Late framework events reach nothing.
    view->FireActionShouldBegin(false);
    view->FireActionDidFinish();
    view->FireDidFailToReceiveAd("late");
    EXPECT_TRUE(DeliverHostEventsToScripts().empty());
    // The destroyed banner must have stopped observing rotations, or this notice would call into a
    // freed object.
    PostNotification(kRadirInterfaceDidChangeOrientation, nullptr, {});

    EXPECT_EQ(m_Parent->Subviews().size(), 1u) << "removal waits for the main queue";
    // From here on the view has left its parent, so the raw pointer to it is not used again.
    RunMainQueue();
    EXPECT_TRUE(m_Parent->Subviews().empty());
}

// The size is fitted to the parent, so without one the bounds stay at zero width, and both
// construction and showing have to cope with the null.
TEST_F(RadirADBannerTests, BannerWithoutParentStaysPut)
{
    RadirADBanner banner(nullptr, 5, kAdTypeMediumRectangle);
    banner.ShowBanner(true);
    EXPECT_EQ(banner.GetView()->Superview(), nullptr);
    EXPECT_EQ(banner.GetView()->Bounds().width, 0.0);
}
} // namespace

namespace
{
int gScriptBannerClicks = 0;
int gScriptInterstitialViews = 0;

// The handler stores this function as a void pointer, so the compiler cannot check the signature;
// it has to match by hand what the delegate calls.
void CountScriptBannerClick(managed::Object*)
{
    ++gScriptBannerClicks;
}

void CountScriptInterstitialView(managed::Object*)
{
    ++gScriptInterstitialViews;
}

// Exit codes of the child process, counted up from 40, with 0 for success; an exit code of 42, for
// one, means the script heard of an event before the host-event step.
enum AdEngineFailure : int
{
    kAdActionDidNotPause = 40,
    kAdActionDidNotResume,
    kAdScriptHeardTooEarly,
    kAdScriptNotReached,
    kAdDestroyNotRegistered,
};

// The ads' events from the platform to the script classes' Fire methods, in an engine the host
// started: pause and resume around the action, the script told in the next frame's host events.
int CheckAdEventsInStartedEngine(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle);
    RadirEngine::iOS::BannerWasClickedHandler onClick {};
    onClick.function = reinterpret_cast<void*>(&CountScriptBannerClick);
    // The static field keeps the address of a local, so it has to be cleared before this function
    // returns.
    RadirEngine::iOS::ADBannerView::onBannerWasClicked = &onClick;
    RadirEngine::iOS::InterstitialWasViewedHandler onView {};
    onView.function = reinterpret_cast<void*>(&CountScriptInterstitialView);
    RadirEngine::iOS::ADInterstitialAd::onInterstitialWasViewed = &onView;

    View parent(Rect {0, 0, 320, 480});
    RadirEngine::iOS::ADBannerView scriptBanner {};
    auto* banner = new RadirADBanner(&parent, 0);
    // The script object now owns the banner, which is why it was made with new and is never
    // deleted here; the finaliser below releases it.
    scriptBanner.bannerView = ScriptOwnedHostObject::ToScriptPointer(banner);
    banner->GetView()->FireActionShouldBegin(false);
    if (!HostApiIsPaused())
        return kAdActionDidNotPause;
    banner->GetView()->FireActionDidFinish();
    if (HostApiIsPaused())
        return kAdActionDidNotResume;

    RadirInterstitialAd interstitial(std::make_shared<ViewController>(), false);
    interstitial.GetInterstitial()->FireActionShouldBegin(false);
    // Both events have been reported by now, but neither may reach a script before the host events
    // are delivered.
    if (gScriptBannerClicks != 0 || gScriptInterstitialViews != 0)
        return kAdScriptHeardTooEarly;
    DeliverHostEvents();
    if (gScriptBannerClicks != 1 || gScriptInterstitialViews != 1)
        return kAdScriptNotReached;

    // The program registered the native the script's finaliser calls.
    if (managed::InternalCalls::Resolve("RadirEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)") == nullptr)
        return kAdDestroyNotRegistered;
    // Finalising frees the banner but only queues the removal of its view, so the queue has to run
    // before the parent's subviews are counted.
    scriptBanner.Finalize();
    RunMainQueue();
    RadirEngine::iOS::ADBannerView::onBannerWasClicked = nullptr;
    RadirEngine::iOS::ADInterstitialAd::onInterstitialWasViewed = nullptr;
    ShutdownPlayer(true);
    return parent.Subviews().empty() ? 0 : kAdDestroyNotRegistered;
}
} // namespace

TEST(AdHostEngine, AdEventsReachTheScriptClassesInTheNextFrame)
{
    const ChildResult run = RunOnSampleBundle(&CheckAdEventsInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
