/*
 * Runs the notification panel's component against the client's own state and the host's
 * notification state. Tokens are set on the host side and support responses are put straight into
 * the client's list, then the panel's methods are called and the effects read back from the
 * client, the scheduled local notifications or the captured output. Responses have to be in place
 * before the panel method that reads them is called.
 */
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Services/News/NotificationScheduler.h"
#include "Game/Tests/NewsScriptTest.h"
#include "NativeKits/NewsClient/FNSupportResponse.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "ScriptApi/Core/GameObject.h"

#include <string>

using Game::NotificationScheduler;

namespace
{
class NewsPanel : public NewsScriptTest
{
protected:
    // A null message leaves the response without any message, which is not the same as an empty
    // one.
    static void HoldSupportResponse(int32_t id, const char* message)
    {
        auto response = std::make_shared<FNSupportResponse>();
        response->setSupportId(id);
        if (message != nullptr)
            response->setMessage(std::string(message));
        FernNewsClient::internal().getSupportResponses().push_back(response);
    }
};

TEST_F(NewsPanel, CheckingSendsTheTokenOnceAndClearsTheBadge)
{
    // Fixes the current time, so the fire date below can be compared exactly.
    SetPlatformDateNowForTesting(600000000.0);
    auto* panel = NewGameObject("Panel")->AddComponent<NotificationScheduler>();
    panel->CheckNotifications();
    // The host has no token yet, so the check must not mark one as sent; otherwise the real token
    // would never go out.
    EXPECT_FALSE(panel->tokenSent);
    HostApiSetRemoteNotificationDeviceToken(std::string("\x0f", 1));
    panel->CheckNotifications();
    // A different token makes a second send visible: the client would then hold "f0" and not "0f".
    HostApiSetRemoteNotificationDeviceToken(std::string("\xf0", 1));
    panel->CheckNotifications();
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), "0f");
    const std::vector<PlatformLocalNotification>& scheduled = GetScheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 3u) << "each check clears the badge anew";
    // On iOS a badge number of 0 in a local notification means no change, so clearing needs -1.
    // The fire date is the current time, which makes it due at once.
    EXPECT_EQ(scheduled[0].applicationIconBadgeNumber, -1);
    EXPECT_FALSE(scheduled[0].hasAction);
    EXPECT_EQ(scheduled[0].fireDate, 600000000.0);
}

TEST_F(NewsPanel, StartLogsTheCreativesAndRefreshShowsWaitingSupport)
{
    RadirEngine::GameObject* holder = NewGameObject("Panel");
    // Kept inactive until the indicator is assigned, because activation lets the panel's startup
    // run.
    holder->SetActive(false);
    auto* panel = holder->AddComponent<NotificationScheduler>();
    panel->supportIndicator = NewGameObject("Indicator");
    holder->SetActive(true);
    m_Frames->Frame();
    // No response is waiting after the first frame, so the indicator is hidden.
    EXPECT_FALSE(panel->supportIndicator->get_activeSelf());

    testing::internal::CaptureStdout();
    const auto creative = FNTextCreative::creativeWithDictionary({{"id", 1}, {"type", "textalert_creative"}});
    // The case subscribes to nothing itself, so the lines found below come from handlers the panel
    // added when it started.
    FernNewsClient::internal().delegate()->willShowCreative(*creative, true);
    FernNewsClient::internal().delegate()->didDismissCreative(*creative, false);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("will show a creative, mute true"), std::string::npos) << printed;
    EXPECT_NE(printed.find("dismissed a creative, positive false"), std::string::npos) << printed;

    HoldSupportResponse(3, "Danke");
    // The indicator is brought up to date by this call; no frame runs between adding the response
    // and the check.
    panel->RefreshPanel();
    EXPECT_TRUE(panel->supportIndicator->get_activeSelf());
}

TEST_F(NewsPanel, SupportResponsesAreReadInOrderUntilNoneIsLeft)
{
    auto* panel = NewGameObject("Panel")->AddComponent<NotificationScheduler>();
    Game::FernNewsBridge::StartSession();
    HoldSupportResponse(3, "Grüße aus Köln");
    // A response without a message in the middle: it must become current and print no message
    // line, and reading must go on to response 5.
    HoldSupportResponse(4, nullptr);
    HoldSupportResponse(5, "Fixed");
    testing::internal::CaptureStdout();
    panel->ReadSupportResponsesButton();
    const std::string printed = testing::internal::GetCapturedStdout();
    const char* lines[]
        = {"support response 3 current", "message <<Grüße aus Köln>> read", "support response 4 current",
            "support response 5 current", "message <<Fixed>> read", "support response -1 current"};
    size_t at = 0;
    for (const char* line : lines)
    {
        // Each search starts where the last line was found, so the lines must appear in this
        // order, while other output may stand between them. The closing -1 shows that reading ends
        // when no response is left.
        at = printed.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in:\n" << printed;
    }
    EXPECT_EQ(Game::FernNewsBridge::GetCurrentSupportResponseId(), -1);
}
} // namespace
