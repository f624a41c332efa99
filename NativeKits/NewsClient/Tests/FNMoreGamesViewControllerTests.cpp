#include "NativeKits/NewsClient/FNMoreGamesViewController.h"
#include "NativeKits/NewsClient/FNStoreProductViewController.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"

#include <vector>

namespace
{
class FNMoreGamesPage : public NewsClientFixture
{
protected:
    void SetUp() override
    {
        NewsClientFixture::SetUp();
        Client().changeViewControllerTo(&m_Controller);
        PresentViewController(&m_Controller, m_Page, true);
    }

    ViewController m_Controller;
    std::shared_ptr<FNMoreGamesViewController> m_Page = std::make_shared<FNMoreGamesViewController>();
};

TEST_F(FNMoreGamesPage, ProgressCreepsByAThirdAndAHalfUpTo95)
{
    m_Page->webViewDidStartLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator().progress, 0.05f);
    EXPECT_FALSE(m_Page->progressIndicator().hidden);
    std::vector<float> seen;
    int ticks = 0;
    ASSERT_EQ(ScheduledTimer::Scheduled().size(), 1u);
    EXPECT_DOUBLE_EQ(ScheduledTimer::Scheduled()[0]->GetInterval(), 0.1);
    EXPECT_TRUE(ScheduledTimer::Scheduled()[0]->Repeats());
    while (m_Page->fakeProgressTimerRunning() && ticks < 20)
    {
        ScheduledTimer::FireAll();
        seen.push_back(m_Page->progressIndicator().progress);
        ++ticks;
    }
    EXPECT_EQ(ticks, 10) << "the tenth tick reaches the ceiling and stops the timer";
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.0675f);
    EXPECT_FLOAT_EQ(seen[1], 0.091125f);
    EXPECT_FLOAT_EQ(seen.back(), 0.95f);

    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());

    // A frame starting to load starts again from 0.05 with one timer; the load finishing fills
    // the bar and stops it.
    m_Page->webViewDidStartLoad();
    ScheduledTimer::FireAll();
    m_Page->webViewDidStartLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator().progress, 0.05f);
    EXPECT_EQ(ScheduledTimer::Scheduled().size(), 1u) << "a restart leaves one running timer";
    m_Page->webViewDidFinishLoad();
    EXPECT_FLOAT_EQ(m_Page->progressIndicator().progress, 1.0f);
    EXPECT_FALSE(m_Page->fakeProgressTimerRunning());
    EXPECT_EQ(ScheduledTimer::FireAll(), 0);
    EXPECT_FLOAT_EQ(m_Page->progressIndicator().progress, 1.0f);

    // A page that goes mid-load takes its timer with it.
    m_Page->webViewDidStartLoad();
    DismissPresentedViewController(&m_Controller, false);
    m_Page.reset();
    EXPECT_TRUE(ScheduledTimer::Scheduled().empty());
}

TEST_F(FNMoreGamesPage, SocialLinksOpenTheirApplicationsWhenInstalled)
{
    SetPlatformSchemeInstalled("twitter", true);
    SetPlatformSchemeInstalled("fb", true);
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
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner?mt=8&ID=123456789"));
    EXPECT_EQ(StoreProductSheet::RecordedLoads(), std::vector<std::string> {"123456789"});
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    const auto sheet = std::dynamic_pointer_cast<FNStoreProductViewController>(GetViewPresentations()[0].presented);
    ASSERT_NE(sheet, nullptr) << "the page steps aside for the sheet";
    EXPECT_EQ(sheet->lastVC(), m_Page);
    RunMainQueue();
    EXPECT_TRUE(GetOpenedURLs().empty());
    sheet->Finish();
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    EXPECT_EQ(GetViewPresentations()[0].presented, m_Page) << "closing the sheet brings the page back";

    // No item, or a system before 8: the link goes to the application.
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner"));
    SetPlatformSystemVersion("7.1");
    EXPECT_FALSE(m_Page->webViewShouldStartLoadWithRequest("https://itunes.apple.com/app/runner?id=1"));
    EXPECT_EQ(GetOpenedURLs(),
        (std::vector<std::string> {"https://itunes.apple.com/app/runner", "https://itunes.apple.com/app/runner?id=1"}));

    m_Page->closeTapped();
    EXPECT_TRUE(GetViewPresentations().empty());
}
} // namespace
