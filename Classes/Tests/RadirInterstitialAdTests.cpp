/*
 * Follows a full-screen ad from loading through showing, finishing, unloading and failure to the
 * release of the object that owns it. The tests fire framework events on the ad and watch whether
 * it is kept, dropped or replaced, whether the player pauses, and which events scripts receive. A
 * reload after a finished action is posted to the main queue, so tests run that queue to see it,
 * while unloading and failure act at once. The last test goes through the script finalisers in a
 * child process.
 */
#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/Tests/HostOverlayFixture.h"
#include "Classes/UI/RadirADBanner.h"
#include "Classes/UI/RadirInterstitialAd.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Platform/iOS/AdBindings.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Player/ApplicationPause.h"
#include "ScriptApi/iOS/ADBannerView.h"
#include "ScriptApi/iOS/ADInterstitialAd.h"

#include <memory>
#include <string>

namespace
{
class RadirInterstitialAdTests : public HostOverlayFixture
{
protected:
    std::shared_ptr<ViewController> m_Presenter = std::make_shared<ViewController>();
};

TEST_F(RadirInterstitialAdTests, CreationLoadsAnAdWithThisObjectAsDelegate)
{
    // The count of created ads is a running total, so it is compared with its value at the start;
    // the live count is compared outright and needs earlier tests to have left no ad behind.
    const int created = AdInterstitial::CreatedCount();
    RadirInterstitialAd ad(m_Presenter, false);
    ASSERT_NE(ad.GetInterstitial(), nullptr);
    EXPECT_EQ(ad.GetInterstitial()->Delegate(), &ad);
    EXPECT_EQ(AdInterstitial::CreatedCount(), created + 1);
    EXPECT_EQ(ad.GetInterstitial()->PresentationCount(), 0);

    ad.ReloadAD();
    EXPECT_EQ(AdInterstitial::CreatedCount(), created + 2);
    EXPECT_EQ(AdInterstitial::LiveCount(), 1) << "the new ad replaces the old";
    EXPECT_EQ(ad.GetInterstitial()->Delegate(), &ad);
}

// The ad listens for the game view only from Show until the view returns, so of the three
// disappearances posted here just the middle one pauses the player.
TEST_F(RadirInterstitialAdTests, ShownAdPausesWhileTheGameViewIsAway)
{
    RadirInterstitialAd ad(m_Presenter, false);
    const std::string failures = RunWithLivePauseState(
        [&]
        {
            PostNotification(kRadirViewDidDisappear, nullptr, {});
            // Not listening before show.
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);

            ad.Show();
            OVERLAY_CHECK(ad.GetInterstitial()->PresentedFrom() == m_Presenter.get());
            PostNotification(kRadirViewDidDisappear, nullptr, {});
            OVERLAY_CHECK(CurrentPauseState() == kPlayerPaused);
            PostNotification(kRadirViewWillAppear, nullptr, {});
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);

            // Stopped listening on return.
            PostNotification(kRadirViewDidDisappear, nullptr, {});
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);
            OVERLAY_CHECK(PauseNotices() == (std::vector<bool> {true, false}));
        });
    EXPECT_EQ(failures, "");
}

TEST_F(RadirInterstitialAdTests, FinishedActionReloadsOnTheMainQueueOnlyWithAutoReload)
{
    for (bool autoReload : {false, true})
    {
        RadirInterstitialAd ad(m_Presenter, autoReload);
        // Holding the first ad keeps it alive after it is replaced, so a new ad cannot reuse its
        // address and pass for it, and its delegate can still be read.
        const std::shared_ptr<AdInterstitial> first = ad.GetInterstitial();
        // The action finishes before any Show, so even after the queue has run the ad must still
        // be there.
        first->FireActionDidFinish();
        RunMainQueue();
        EXPECT_EQ(ad.GetInterstitial(), first) << "an ad never shown is kept";

        ad.Show();
        first->FireActionDidFinish();
        EXPECT_EQ(ad.GetInterstitial(), first) << "the reload waits for the main queue";
        RunMainQueue();
        // With auto-reload a fresh ad takes the place of the used one; without it the used ad is
        // dropped and the pointer is left null. Either way the old ad loses its delegate.
        if (autoReload)
        {
            ASSERT_NE(ad.GetInterstitial(), nullptr);
            EXPECT_NE(ad.GetInterstitial(), first);
            EXPECT_EQ(ad.GetInterstitial()->Delegate(), &ad);
        }
        else
            EXPECT_EQ(ad.GetInterstitial(), nullptr);
        EXPECT_EQ(first->Delegate(), nullptr);
    }
}

TEST_F(RadirInterstitialAdTests, UnloadReloadsOnlyWithAutoReloadFailureAlways)
{
    for (bool autoReload : {false, true})
    {
        RadirInterstitialAd ad(m_Presenter, autoReload);
        ad.GetInterstitial()->FireDidUnload();
        // The main queue is not run here: the unloaded ad is replaced or dropped within the event
        // itself.
        EXPECT_EQ(ad.GetInterstitial() != nullptr, autoReload);
    }
    // Auto-reload is off, so the new ad that follows can only come from the failure.
    RadirInterstitialAd ad(m_Presenter, false);
    const std::shared_ptr<AdInterstitial> first = ad.GetInterstitial();
    testing::internal::CaptureStdout();
    first->FireDidFailWithError("Ad %d inventory unavailable");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADInterstitialAd error: Ad %d inventory unavailable\n");
    ASSERT_NE(ad.GetInterstitial(), nullptr);
    EXPECT_NE(ad.GetInterstitial(), first);
    EXPECT_TRUE(DeliverHostEventsToScripts().empty()) << "a failure is not reported to scripts";
}

TEST_F(RadirInterstitialAdTests, LoadAndViewReachScriptsInTheNextFrame)
{
    RadirInterstitialAd ad(m_Presenter, false);
    ad.GetInterstitial()->FireDidLoad();
    // The view is reported when the action begins, even one that leaves the application, whereas a
    // banner's click waits for the action to finish.
    EXPECT_TRUE(ad.GetInterstitial()->FireActionShouldBegin(true));
    EXPECT_EQ(
        DeliverHostEventsToScripts(), (std::vector<int> {kHostEventInterstitialLoaded, kHostEventInterstitialViewed}));
}

TEST_F(RadirInterstitialAdTests, EventsAfterTheObjectIsGoneReachNothing)
{
    // Auto-reload is on and the ad is shown, so the finished action does post a reload; otherwise
    // the test would prove nothing.
    auto ad = std::make_unique<RadirInterstitialAd>(m_Presenter, true);
    const std::shared_ptr<AdInterstitial> held = ad->GetInterstitial();
    ad->Show();
    held->FireActionDidFinish();
    // Freed before the posted reload runs: the reload must find nothing.
    ad.reset();
    RunMainQueue();
    held->FireDidLoad();
    held->FireDidUnload();
    PostNotification(kRadirViewDidDisappear, nullptr, {});
    EXPECT_TRUE(DeliverHostEventsToScripts().empty());
    // A reload that still ran would have made a second live ad; the one counted is the copy held
    // above.
    EXPECT_EQ(AdInterstitial::LiveCount(), 1) << "only the framework's copy";
}

// The script objects' destroy calls, through the natives the host registers; in a child, as
// registering the engine's internal calls is engine state.
TEST_F(RadirInterstitialAdTests, ScriptFinalisersReleaseTheHostObjectsAndNullDoesNothing)
{
    const ChildResult result = RunInChild(
        []
        {
            // The natives have to be registered before any finaliser runs, since the finalisers
            // call the host through them.
            RegisterAdInternalCalls();
            RegisterEngineInternalCalls();
            for (const char* name : {"RadirEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)",
                     "RadirEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)"})
                OVERLAY_CHECK(managed::InternalCalls::Resolve(name) != nullptr);

            // A script object that never got a host object reaches its finaliser too.
            RadirEngine::iOS::ADBannerView emptyBanner {};
            // The host pointer is null here, and the destroy native has to accept that.
            emptyBanner.Finalize();
            RadirEngine::iOS::ADInterstitialAd emptyAd {};
            emptyAd.Finalize();

            const int live = AdInterstitial::LiveCount();
            RadirEngine::iOS::ADInterstitialAd scriptAd {};
            // Ownership passes to the script object, so nothing here deletes the ad; its finaliser
            // does.
            scriptAd.interstitialView = ScriptOwnedHostObject::ToScriptPointer(
                new RadirInterstitialAd(std::make_shared<ViewController>(), false));
            OVERLAY_CHECK(AdInterstitial::LiveCount() == live + 1);
            scriptAd.Finalize();
            // The ad is gone as soon as the finaliser returns, while the banner's view below
            // leaves its parent only after the main queue has run.
            OVERLAY_CHECK(AdInterstitial::LiveCount() == live);

            View parent(Rect {0, 0, 320, 480});
            RadirEngine::iOS::ADBannerView scriptBanner {};
            scriptBanner.bannerView = ScriptOwnedHostObject::ToScriptPointer(new RadirADBanner(&parent, 0));
            scriptBanner.Finalize();
            RunMainQueue();
            OVERLAY_CHECK(parent.Subviews().empty());
            // Flushed so that buffered text reaches the parent process, which expects the output
            // to be empty.
            std::fflush(stdout);
            return 0;
        });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
}
} // namespace
