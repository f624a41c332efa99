/*
 * Takes the page of further games from its presentation to its dismissal: the transition, the web
 * view with its simulated progress, and the rules for tapped links. The fixture puts one page up,
 * which tests drive through its web view callbacks or through loads of the web view itself. Time
 * passes only on request: ScheduledTimer::FireAll is one tick of the progress, and
 * FinishViewAnimations ends a transition. Closing goes through the client's current view
 * controller, so that has to be the one presenting the page.
 */
#include "NativeKits/NewsClient/FNMoreGamesCustomTransitioner.h"
#include "NativeKits/NewsClient/FNMoreGamesPresentationController.h"
#include "NativeKits/NewsClient/FNMoreGamesViewController.h"
#include "NativeKits/NewsClient/FNStoreProductViewController.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/UI/ViewAnimation.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

#include <algorithm>
#include <vector>

namespace
{
class FNMoreGamesPage : public NewsClientFixture
{
protected:
    // Brings the page fully up before each test. It has no url yet, so a test that needs a real
    // load sets one itself.
    void SetUp() override
    {
        NewsClientFixture::SetUp();
        Client().changeViewControllerTo(&m_Controller);
        m_Page->initWithNibName("MoreGames", std::nullopt);
        PresentViewController(&m_Controller, m_Page, true);
        FinishViewAnimations();
    }

    ViewController m_Controller;
    std::shared_ptr<FNMoreGamesViewController> m_Page = std::make_shared<FNMoreGamesViewController>();
};

TEST_F(FNMoreGamesPage, PresentedFullSizeOverTheDimmingWithTheScreensAnimations)
{
    for (const char* version : {"9.3", "7.1"})
    {
        SCOPED_TRACE(version);
        SetPlatformSystemVersion(version);
        ResetViewAnimationsForTesting();
        const bool ownDimming = version[0] == '7';
        // This page gets its own presenter and comes on top of the fixture's page, which stays up
        // throughout.
        ViewController presenter;
        auto page = std::make_shared<FNMoreGamesViewController>();
        page->initWithNibName("MoreGames", std::nullopt);
        PresentViewController(&presenter, page, true);
        // A reference into the list of presentations, the newest being last. It must not be used
        // after the dismissal below.
        const ViewPresentation& shown = GetViewPresentations().back();
        ASSERT_EQ(shown.presented, page);
        // The presentation controller is there on both systems; they differ only in who brings the
        // dimming view.
        EXPECT_NE(std::dynamic_pointer_cast<FNMoreGamesPresentationController>(shown.presentationController), nullptr);
        const auto transitioner = std::dynamic_pointer_cast<FNMoreGamesCustomTransitioner>(page->customTransitioner());
        ASSERT_NE(transitioner, nullptr);
        EXPECT_TRUE(transitioner->isPresenting());
        EXPECT_EQ(transitioner->shouldPresentBackgroundView(), ownDimming);
        EXPECT_EQ(transitioner->transitionDuration(nullptr), 0.5);
        ASSERT_EQ(GetViewAnimations().size(), 1u);
        EXPECT_EQ(GetViewAnimations()[0].duration, 0.3);
        EXPECT_EQ(GetViewAnimations()[0].options, kViewAnimationOptionCurveEaseOut);

        View* view = page->GetView();
        View* container = shown.containerView.get();
        EXPECT_EQ(container->Subviews().back(), view);
        View* dimming = ownDimming ? container->ViewWithTag(FNMoreGamesCustomTransitioner::kDimmingViewTag)
                                   : container->Subviews().front();
        ASSERT_NE(dimming, nullptr);
        EXPECT_NE(dimming, view);
        // Centred and pinned to the four edges, after the transitioner's own dimming view's four.
        const std::vector<LayoutConstraint>& rules = container->Constraints();
        ASSERT_EQ(rules.size(), ownDimming ? 10u : 6u);
        // Skips the dimming view's four rules when they are there: 10 - 6 = 4, and 6 - 6 = 0
        // without them.
        const LayoutConstraint* pageRules = rules.data() + rules.size() - 6;
        EXPECT_EQ(pageRules[0].firstAttribute, LayoutConstraint::kCenterX);
        EXPECT_EQ(pageRules[1].firstAttribute, LayoutConstraint::kCenterY);
        const LayoutConstraint::Attribute edges[]
            = {LayoutConstraint::kLeft, LayoutConstraint::kRight, LayoutConstraint::kTop, LayoutConstraint::kBottom};
        // The rules are compared by position, so the order in which the page's edges are pinned
        // counts here.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(pageRules[2 + i].firstItem, view);
            EXPECT_EQ(pageRules[2 + i].firstAttribute, edges[i]);
        }
        FinishViewAnimations();
        EXPECT_EQ(view->Alpha(), 1.0);
        EXPECT_EQ(dimming->Alpha(), 1.0);

        // The page was presented from the local presenter, so the client has to point at it before
        // the page closes.
        Client().changeViewControllerTo(&presenter);
        page->closeTapped();
        ASSERT_EQ(GetViewAnimations().size(), 2u);
        EXPECT_EQ(GetViewAnimations()[1].duration, 0.2);
        EXPECT_FALSE(page->customTransitioner()->isPresenting());
        EXPECT_EQ(view->Alpha(), 0.0);
        EXPECT_EQ(dimming->Alpha(), 0.0);
        FinishViewAnimations();
        // The list cannot be expected to be empty, since the fixture's page is still in it.
        EXPECT_TRUE(std::none_of(GetViewPresentations().begin(), GetViewPresentations().end(),
            [&](const ViewPresentation& item) { return item.presented == page; }));
        // The local presenter ends with this round, so the client goes back to the fixture's
        // controller.
        Client().changeViewControllerTo(&m_Controller);
    }
}

TEST_F(FNMoreGamesPage, ProgressCreepsByAThirdAndAHalfUpTo95)
{
    m_Page->webViewDidStartLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator()->Progress(), 0.05f);
    EXPECT_FALSE(m_Page->progressIndicator()->IsHidden());
    std::vector<float> seen;
    int ticks = 0;
    ASSERT_EQ(ScheduledTimer::Scheduled().size(), 1u);
    EXPECT_DOUBLE_EQ(ScheduledTimer::Scheduled()[0]->GetInterval(), 0.1);
    EXPECT_TRUE(ScheduledTimer::Scheduled()[0]->Repeats());
    // The limit of 20 ends the loop should the timer never stop.
    while (m_Page->fakeProgressTimerRunning() && ticks < 20)
    {
        ScheduledTimer::FireAll();
        seen.push_back(m_Page->progressIndicator()->Progress());
        ++ticks;
    }
    EXPECT_EQ(ticks, 10) << "the tenth tick reaches the ceiling and stops the timer";
    ASSERT_GE(seen.size(), 2u);
    // Each tick multiplies the progress by 1.35: 0.05 gives 0.0675, then 0.091125. The ninth tick
    // reaches about 0.745; the tenth would pass 1 and is held at 0.95.
    EXPECT_FLOAT_EQ(seen[0], 0.0675f);
    EXPECT_FLOAT_EQ(seen[1], 0.091125f);
    EXPECT_FLOAT_EQ(seen.back(), 0.95f);

    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());

    // A frame starting to load starts again from 0.05 with one timer; the load finishing fills
    // the bar and stops it.
    m_Page->webViewDidStartLoad();
    // Moves the bar off 0.05 first, so that the return to it can be seen.
    ScheduledTimer::FireAll();
    m_Page->webViewDidStartLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator()->Progress(), 0.05f);
    EXPECT_EQ(ScheduledTimer::Scheduled().size(), 1u) << "a restart leaves one running timer";
    m_Page->webViewDidFinishLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator()->Progress(), 1.0f);
    EXPECT_FALSE(m_Page->fakeProgressTimerRunning());
    // FireAll returns how many timers it fired.
    EXPECT_EQ(ScheduledTimer::FireAll(), 0);
    EXPECT_FLOAT_EQ(m_Page->progressIndicator()->Progress(), 1.0f);

    // A page that goes mid-load takes its timer with it.
    m_Page->webViewDidStartLoad();
    // The presentation holds the page too and has to end first. The reset then drops the last
    // reference, which works only if the running timer does not hold the page.
    DismissPresentedViewController(&m_Controller, false);
    FinishViewAnimations();
    m_Page.reset();
    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());
}

TEST_F(FNMoreGamesPage, TheWebViewLoadsTheUrlUnderAProgressBarThatFillsWhenItFinishes)
{
    // This page is never presented. Its views are there before viewDidLoad, which the test calls
    // by hand to start the load.
    auto page = std::make_shared<FNMoreGamesViewController>();
    page->initWithNibName("MoreGames", std::nullopt);
    page->setUrl("https://news.example/more_games/?platform=ios");
    WebView* web = page->webView();
    ProgressView* bar = page->progressIndicator();
    ASSERT_NE(web, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(web->Superview(), page->GetView());
    EXPECT_EQ(bar->Superview(), page->GetView());
    EXPECT_TRUE(web->Loads().empty()) << "nothing loads before the url is known";
    // Clears the fixture's own transition, so that the two animations below are those of the load
    // starting.
    ResetViewAnimationsForTesting();
    page->viewDidLoad();

    ASSERT_EQ(web->Loads().size(), 1u);
    EXPECT_EQ(web->Loads()[0].url, "https://news.example/more_games/?platform=ios");
    EXPECT_TRUE(web->IsLoading());
    // A web view lets what lies behind it show through only if it is not opaque and its background
    // is clear as well.
    EXPECT_FALSE(web->IsOpaque());
    EXPECT_EQ(web->BackgroundColor(), ViewColor {});
    // The load starting shows both: the bar fades in, the page fades in from 0.1.
    EXPECT_FALSE(web->IsHidden());
    EXPECT_FALSE(bar->IsHidden());
    ASSERT_EQ(GetViewAnimations().size(), 2u);
    EXPECT_EQ(GetViewAnimations()[0].duration, 0.5);
    EXPECT_EQ(GetViewAnimations()[1].duration, 1.0);
    EXPECT_EQ(bar->Alpha(), 1.0);
    EXPECT_EQ(web->Alpha(), 1.0);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.05f);
    EXPECT_TRUE(bar->LastChangeAnimated());

    ScheduledTimer::FireAll();
    ScheduledTimer::FireAll();
    EXPECT_FLOAT_EQ(bar->Progress(), 0.091125f) << "the web view's own start drives the timer";
    web->FinishLoadForTesting();
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
    EXPECT_EQ(bar->Alpha(), 0.0);
    EXPECT_FALSE(page->fakeProgressTimerRunning());

    // A link tapped in the page goes through the link rules: the social application takes it.
    SetPlatformSchemeInstalled("twitter", true);
    // The web view asks the page first and loads the link only when the page agrees, so the number
    // of loads tells the two ways apart.
    web->TapLinkForTesting("https://twitter.com/somename");
    EXPECT_EQ(web->Loads().size(), 1u) << "a link the page hands off is not loaded";
    EXPECT_EQ(GetOpenedURLs(), std::vector<std::string> {"twitter://user?screen_name=somename"});
    web->TapLinkForTesting("https://news.example/game/7");
    ASSERT_EQ(web->Loads().size(), 2u);
    EXPECT_EQ(web->Loads()[1].url, "https://news.example/game/7");
}

TEST_F(FNMoreGamesPage, AFailedLoadClosesThePageAtOnceAndTheCloseButtonClosesItAnimated)
{
    m_Page->setUrl("https://news.example/more_games/");
    m_Page->viewDidLoad();
    ASSERT_TRUE(m_Page->fakeProgressTimerRunning());
    ResetViewAnimationsForTesting();
    // Going offline leaves nothing to show, so the page goes together with its timer and without a
    // fade.
    m_Page->webView()->FailLoadForTesting("The Internet connection appears to be offline.");
    EXPECT_FALSE(m_Page->fakeProgressTimerRunning());
    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());
    EXPECT_TRUE(GetViewPresentations().empty()) << "gone without waiting for an animation";
    EXPECT_TRUE(GetViewAnimations().empty());

    // A page whose load fails before it is up leaves the screen that is up alone; one that fails
    // at once while going up closes.
    PresentViewController(&m_Controller, m_Page, true);
    FinishViewAnimations();
    auto early = std::make_shared<FNMoreGamesViewController>();
    early->initWithNibName("MoreGames", std::nullopt);
    // The space makes this no valid address, so the load fails inside viewDidLoad itself.
    early->setUrl("no address");
    early->viewDidLoad();
    // The page that failed is not the one on screen, so it must not close what is.
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    EXPECT_EQ(GetViewPresentations()[0].presented, m_Page);
    DismissPresentedViewController(&m_Controller, false);
    PresentViewController(&m_Controller, early, true);
    // The animation in is still running when this load fails, and the page is gone before it ends.
    // Finishing the animation afterwards must not bring the page back.
    early->viewDidLoad();
    EXPECT_TRUE(GetViewPresentations().empty());
    FinishViewAnimations();
    EXPECT_TRUE(GetViewPresentations().empty());

    PresentViewController(&m_Controller, m_Page, true);
    FinishViewAnimations();
    // Gives the close button a running load and a timer to stop; both end at the tap, before the
    // fade is over.
    m_Page->webView()->LoadRequest("https://news.example/more_games/");
    ASSERT_TRUE(m_Page->webView()->IsLoading());
    ResetViewAnimationsForTesting();
    m_Page->closeButton()->SendTouchUpInside();
    EXPECT_FALSE(m_Page->webView()->IsLoading());
    EXPECT_FALSE(m_Page->fakeProgressTimerRunning());
    EXPECT_EQ(GetViewAnimations().size(), 1u) << "the close is animated";
    FinishViewAnimations();
    EXPECT_TRUE(GetViewPresentations().empty());
}

TEST_F(FNMoreGamesPage, SocialLinksOpenTheirApplicationsWhenInstalled)
{
    SetPlatformSchemeInstalled("twitter", true);
    SetPlatformSchemeInstalled("fb", true);
    // The name in the link is decoded and encoded again: %20 stays %20 rather than becoming %2520,
    // and & and = turn into %26 and %3D so they cannot split the query. A closing slash is
    // dropped. Subdomains count as the site's, but a host that merely ends or begins with its name
    // does not. A null opened means that no application is called.
    const struct
    {
        const char* link;
        bool loadsInPage;
        const char* opened;
    } cases[] = {
        {"https://twitter.com/somename", false, "twitter://user?screen_name=somename"},
        {"https://mobile.twitter.com/some%20name/", false, "twitter://user?screen_name=some%20name"},
        {"https://twitter.com/a&b=c", false, "twitter://user?screen_name=a%26b%3Dc"},
        {"https://www.facebook.com/fernhollow", false, "fb://profile/fernhollow"},
        {"https://eviltwitter.com/somename", true, nullptr},
        {"https://twitter.com.example.net/somename", true, nullptr},
        {"https://example.com/games", true, nullptr},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.link);
        ClearOpenedURLs();
        // True lets the web view load the link; false means the page has dealt with it.
        EXPECT_EQ(m_Page->webViewShouldStartLoadWithRequest(entry.link), entry.loadsInPage);
        if (entry.opened != nullptr)
            EXPECT_EQ(GetOpenedURLs(), std::vector<std::string> {entry.opened});
        else
            EXPECT_TRUE(GetOpenedURLs().empty());
    }
    ClearPlatformInstalledSchemes();
    ClearOpenedURLs();
    EXPECT_TRUE(m_Page->webViewShouldStartLoadWithRequest("https://twitter.com/somename"))
        << "no Twitter application: the page loads the link";
    EXPECT_TRUE(GetOpenedURLs().empty());
}

TEST_F(FNMoreGamesPage, StoreLinksOpenTheSheetInPlaceOfThePage)
{
    SetPlatformSystemVersion("9.3");
    // The item is found in the query whatever the case of its key, here "ID", and other parameters
    // are passed over.
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner?mt=8&ID=123456789"));
    // The product starts loading at once, while the page is still on its way out.
    EXPECT_EQ(StoreProductSheet::RecordedLoads(), std::vector<std::string> {"123456789"});
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    EXPECT_EQ(GetViewPresentations()[0].presented, m_Page) << "the sheet waits for the page to go";
    FinishViewAnimations();
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    const auto sheet = std::dynamic_pointer_cast<FNStoreProductViewController>(GetViewPresentations()[0].presented);
    ASSERT_NE(sheet, nullptr) << "the page steps aside for the sheet";
    // The sheet remembers the page it replaced, which is how finishing it can bring the page back.
    EXPECT_EQ(sheet->lastVC(), m_Page);
    // Runs whatever is still queued, so that the empty list shows the link was not opened as well.
    RunMainQueue();
    EXPECT_TRUE(GetOpenedURLs().empty());
    sheet->Finish();
    FinishViewAnimations();
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    EXPECT_EQ(GetViewPresentations()[0].presented, m_Page) << "closing the sheet brings the page back";

    // No item, or a system before 8: the link goes to the application.
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner"));
    SetPlatformSystemVersion("7.1");
    // This link does name an item; the older system alone sends it to the application. The record
    // is not cleared in between, so both links are compared in order below.
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner?id=1"));
    EXPECT_EQ(GetOpenedURLs(),
        (std::vector<std::string> {"https://itunes.apple.com/app/runner", "https://itunes.apple.com/app/runner?id=1"}));

    m_Page->closeTapped();
    FinishViewAnimations();
    EXPECT_TRUE(GetViewPresentations().empty());
}

// The store's host under another scheme is no store link: the page neither opens nor loads it.
TEST_F(FNMoreGamesPage, StoreHostLinksOfOtherSchemesAreRefused)
{
    // Both versions are tried because they treat store links differently: the newer one can show
    // the sheet, the older one opens the link.
    for (const char* version : {"9.3", "7.1"})
    {
        SetPlatformSystemVersion(version);
        // The first link carries an item number that would bring up the sheet if the host alone
        // decided.
        for (const char* link : {"otherapp://itunes.apple.com/run?id=123456789", "file://itunes.apple.com/etc/passwd",
                 "javascript://itunes.apple.com/%0aalert(1)"})
        {
            SCOPED_TRACE(link);
            ClearOpenedURLs();
            EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest(link));
            EXPECT_TRUE(GetOpenedURLs().empty());
        }
    }
    EXPECT_TRUE(StoreProductSheet::RecordedLoads().empty());
    ClearOpenedURLs();
    // The store's own scheme is accepted. The version is still "7.1" from the last round and the
    // link names no item, so it is opened as it stands.
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("itms-apps://itunes.apple.com/app/runner"));
    EXPECT_EQ(GetOpenedURLs(), std::vector<std::string> {"itms-apps://itunes.apple.com/app/runner"});
}
} // namespace
