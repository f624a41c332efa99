/*
 * Drives the title screen's services by hand: waking the component, stepping its notification loop
 * and stepping its news offer, with results read from captured stdout, the shared news client and
 * the host's notification count. Tokens and notifications are fed in through the host API, and the
 * loop has to be stepped before their effect can be checked. The news client is shared state, so
 * the offer test resets it before each pass.
 */
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Services/News/TitleScreenServices.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/NewsScriptTest.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "NativeKits/NewsClient/FernNewsClientDelegate.h"
#include "Platform/AppKit/PlatformValue.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "ScriptApi/iOS/NotificationServices.h"

#include <algorithm>
#include <string>

using Game::TitleScreenServices;
using GameTests::GameLog;

namespace
{
class TitleScreen : public NewsScriptTest
{
protected:
    static size_t Count(const std::string& printed, const std::string& line)
    {
        size_t count = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // occurs twice in "aaa".
        for (size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1))
            ++count;
        return count;
    }
};

TEST_F(TitleScreen, WakeLogsAMissingOrDestroyedFirstSceneReferenceAndStillRunsTheLoop)
{
    auto* first = NewGameObject("First")->AddComponent<TitleScreenServices>();
    auto* gone = NewGameObject("Gone")->AddComponent<TitleScreenServices>();
    // The C++ pointer stays non-null after this, so the second case covers a reference that a
    // plain null check would accept.
    RadirEngine::Object::DestroyImmediateNoAssets(gone->get_gameObject());
    const struct
    {
        const char* what;
        RadirEngine::MonoBehaviour* reference;
        bool logged;
    } cases[] = {
        {"none", nullptr, true},
        {"destroyed", gone, true},
        {"live", first, false},
    };
    for (const auto& c : cases)
    {
        RadirEngine::GameObject* holder = NewGameObject("Title");
        // The holder is inactive while the component is added, so that wake waits until the
        // reference is set and the capture runs; activating it below triggers wake.
        holder->SetActive(false);
        auto* screen = holder->AddComponent<TitleScreenServices>();
        screen->firstSceneReference = c.reference;
        testing::internal::CaptureStdout();
        holder->SetActive(true);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count(printed, TitleScreenServices::kMissingFirstSceneText), c.logged ? 1u : 0u) << c.what << ":\n"
                                                                                                   << printed;
        EXPECT_NE(printed.find("support identifier"), std::string::npos)
            << c.what << ": the notification loop started at wake:\n"
            << printed;
    }
}

TEST_F(TitleScreen, TokenGoesOnceAndOnlyNewsNotificationsReachTheClient)
{
    auto* screen = NewGameObject("Title")->AddComponent<TitleScreenServices>();
    auto* loop = managed::New<Game::TitleNotificationLoop>();
    // This loop is stepped by hand, so each MoveNext is one pass whose effects can be checked
    // before the next. Clearing the flag makes it start with the token unsent.
    loop->owner = screen;
    screen->tokenSent = false;

    testing::internal::CaptureStdout();
    EXPECT_TRUE(loop->MoveNext()) << "the loop runs for as long as the screen";
    EXPECT_FALSE(screen->tokenSent);
    // The explicit length gives the exact byte count. Each byte becomes two lowercase hex digits
    // with the leading zero kept, so AB 01 reads "ab01".
    HostApiSetRemoteNotificationDeviceToken(std::string("\xab\x01", 2));
    HostApiReceivedRemoteNotification(PlatformValue::Dictionary({{Key("other"), PlatformValue::String("x")}}));
    loop->MoveNext();
    EXPECT_TRUE(screen->tokenSent);
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), "ab01");
    EXPECT_EQ(GetRemoteNotificationCount(), 0u) << "a notification of another kind is cleared";
    EXPECT_FALSE(FernNewsClient::internal().hasPushCampaign());

    // The flag is set by now, so this second token must not replace the first, while the campaign
    // notification in the same pass must still get through.
    HostApiSetRemoteNotificationDeviceToken(std::string("\xcd", 1));
    HostApiReceivedRemoteNotification(
        PlatformValue::Dictionary({{Key(Game::FernNewsBridge::kNewsCampaignKey), PlatformValue::Int(9)}}));
    loop->MoveNext();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), "ab01") << "sent exactly once";
    EXPECT_EQ(Count(printed, "push token handed"), 1u) << printed;
    EXPECT_EQ(printed.find("ab01"), std::string::npos) << "the token stays out of the log";
    EXPECT_EQ(FernNewsClient::internal().pushCampaignId(), 9);
    EXPECT_EQ(GetRemoteNotificationCount(), 0u);
}

// Names each creative the client shows.
class ShownCreatives : public FernNewsClientDelegate
{
public:
    void willShowCreative(FNCreative& creative, bool) override { shown.push_back(creative.identifier()); }
    void didDismissCreative(FNCreative&, bool) override { }
    std::vector<int64_t> shown;
};

// Creative 2 belongs to campaign 42 and creative 5 to campaign 7. With a push for 42 pending the
// offer must show 2; without one only the number shown is checked, not which.
TEST_F(TitleScreen, APendingPushCampaignIsTheOnlyOfferAfterOneSecond)
{
    for (const bool push : {true, false})
    {
        SCOPED_TRACE(push);
        // Drops the campaign left pending by the push pass, which would otherwise carry over into
        // the pass without one.
        FernNewsClient::ResetSharedInstanceForTesting();
        auto shown = std::make_shared<ShownCreatives>();
        FernNewsClient::Shared::setDelegate(shown);
        auto text = [](int id) { return nlohmann::json {{"id", id}, {"type", "textalert_creative"}, {"title", "T"}}; };
        FernNewsClient::internal().parseGameDetails({{"seconds_between_views", 0}});
        FernNewsClient::internal().parseCampaigns(
            {{"campaigns", {{{"id", 42}, {"creatives", {text(2)}}}, {{"id", 7}, {"creatives", {text(5)}}}}}});
        if (push)
            FernNewsClient::Shared::launchedWithNotification({{"campaign_id", 42}});

        auto* offer = managed::New<Game::TitleNewsOffer>();
        // MoveNext is called directly, so the test never sits through the wait: the first call
        // yields it, the second shows the creative and ends the routine.
        EXPECT_TRUE(offer->MoveNext()) << "first the second's wait";
        EXPECT_TRUE(shown->shown.empty());
        EXPECT_FALSE(offer->MoveNext());
        ASSERT_EQ(shown->shown.size(), 1u) << "one offer, never both";
        if (push)
        {
            EXPECT_EQ(shown->shown[0], 2);
        }
        ResetViewPresentationsForTesting();
    }
}

} // namespace
