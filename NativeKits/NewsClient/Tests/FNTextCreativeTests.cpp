/*
 * Shows a text creative as an alert on two system versions and checks the button order and the
 * outcome each tap reports. Data runs from a dictionary through the creative's show() into the
 * recorded view presentations, and a tap or a direct alertView() call comes back as a string in
 * the recorder's outcomes. The system version has to be set before show(), because it decides
 * which kind of alert is presented and which index is the positive button.
 */
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/UI/AlertController.h"

#include <vector>

namespace
{
class FNTextCreativeTest : public NewsClientFixture
{
protected:
    void SetUp() override
    {
        NewsClientFixture::SetUp();
        FernNewsClient::Shared::setDelegate(m_Recorder);
        Client().changeViewControllerTo(&m_Controller);
    }
    void TearDown() override
    {
        // The client's delegate is shared beyond one test, so it is cleared before the base
        // fixture is torn down.
        FernNewsClient::Shared::setDelegate(nullptr);
        NewsClientFixture::TearDown();
    }

    static std::shared_ptr<FNTextCreative> Creative(const char* positive, const char* negative)
    {
        nlohmann::json dictionary
            = {{"id", 7}, {"type", "textalert_creative"}, {"title", "New world"}, {"body", "Lanterns await"}};
        // A null text leaves the key out, while an empty string is stored as it is, so tests can
        // tell a missing text from an empty one.
        if (positive != nullptr)
            dictionary["positive_text"] = positive;
        if (negative != nullptr)
            dictionary["negative_text"] = negative;
        return FNTextCreative::creativeWithDictionary(dictionary);
    }
    // The alert the showing presented, kept alive by the test while it is tapped.
    static std::shared_ptr<AlertController> PresentedAlert()
    {
        // Null unless exactly one presentation is listed. The loop in the first test thus needs
        // each tap to take its alert off the list before the next show().
        if (GetViewPresentations().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<AlertController>(GetViewPresentations()[0].presented);
    }

    std::shared_ptr<OutcomeRecorder> m_Recorder = std::make_shared<OutcomeRecorder>();
    ViewController m_Controller;
};

TEST_F(FNTextCreativeTest, FromSystemEightThePositiveActionComesFirst)
{
    SetPlatformSystemVersion("8.0");
    for (const bool tapPositive : {true, false})
    {
        SCOPED_TRACE(tapPositive);
        const auto creative = Creative("Play", "Later");
        creative->show();
        const std::shared_ptr<AlertController> alert = PresentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(GetViewPresentations()[0].presenter, &m_Controller);
        EXPECT_FALSE(alert->IsSystemAlertView());
        EXPECT_EQ(alert->Title(), "New world");
        EXPECT_EQ(alert->Message(), "Lanterns await");
        ASSERT_EQ(alert->Actions().size(), 2u);
        EXPECT_EQ(alert->Actions()[0].title, "Play");
        EXPECT_EQ(alert->Actions()[0].style, AlertAction::Style::kDefault);
        EXPECT_EQ(alert->Actions()[1].title, "Later");
        EXPECT_EQ(alert->Actions()[1].style, AlertAction::Style::kCancel);
        alert->Tap(tapPositive ? 0 : 1);
    }
    EXPECT_EQ(m_Recorder->outcomes, (std::vector<std::string> {"positive", "negative"}))
        << "each outcome is reported once the alert is dismissed";

    // One text is missing and the other empty; both count as no button.
    const auto bare = Creative(nullptr, "");
    bare->show();
    ASSERT_NE(PresentedAlert(), nullptr);
    EXPECT_TRUE(PresentedAlert()->Actions().empty()) << "no texts: an alert without buttons";
}

TEST_F(FNTextCreativeTest, BeforeSystemEightASystemAlertViewShowsIt)
{
    SetPlatformSystemVersion("7.1");
    const auto creative = Creative("Play", "Later");
    creative->show();
    const std::shared_ptr<AlertController> alert = PresentedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsSystemAlertView());
    EXPECT_EQ(GetViewPresentations()[0].presenter, nullptr);
    ASSERT_EQ(alert->Actions().size(), 2u);
    EXPECT_EQ(alert->Actions()[0].title, "Later") << "the cancel button comes first";
    EXPECT_EQ(alert->Actions()[1].title, "Play");
    // Index 1 is "Play" here, so this tap gives the positive outcome, and index 0 below gives the
    // negative one. The rfind(..., 0) checks compare just the start of each outcome, leaving what
    // follows it open.
    alert->Tap(1);
    creative->alertView(0);
    creative->alertView(99);
    EXPECT_EQ(m_Recorder->outcomes.size(), 3u);
    EXPECT_EQ(m_Recorder->outcomes[0].rfind("positive", 0), 0u);
    EXPECT_EQ(m_Recorder->outcomes[1].rfind("negative", 0), 0u);
    EXPECT_EQ(m_Recorder->outcomes[2].rfind("negative", 0), 0u) << "an unknown button is negative";

    // Without a negative text the positive button is the first.
    const auto single = Creative("Play", nullptr);
    // Index 0 was negative above with two texts; with no cancel button it becomes the positive
    // one. No show() is needed for the callback.
    single->alertView(0);
    EXPECT_EQ(m_Recorder->outcomes.back().rfind("positive", 0), 0u);
}
} // namespace
