/*
 * Drives the news panel. Start opens the news session, registers for notifications, subscribes two
 * static loggers to the bridge's events and sets up a repeating refresh of the labels and the
 * indicator. Coming back to the foreground runs the shared notification pass, with tokenSent
 * recording whether this panel has handed the token over, and then clears the badge. The buttons
 * call the bridge directly and keep no state of their own.
 */
#include "Game/Services/News/NotificationScheduler.h"

#include "Game/GameNames.h"
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Services/News/NewsNotificationRelay.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/iOS/LocalNotification.h"
#include "ScriptApi/iOS/NotificationServices.h"

#include <string>

namespace Game
{
namespace
{
// Makes a delegate of type D over a static method of this class that takes one parameter. The
// target is null because a static method has no instance. The method is found by name at run time,
// so the string must change together with the method.
template<class D> D* StaticHandler(const char* method)
{
    const managed::Method* found
        = managed::ClassOf<NotificationScheduler>()->FindMethod(method, 1, managed::kSearchStaticOnly);
    return static_cast<D*>(managed::CreateDelegate(managed::ClassOf<D>(), nullptr, found));
}
} // namespace

void NotificationScheduler::Start()
{
    FernNewsBridge::StartSession();
    tokenSent = false;
    using RadirEngine::iOS::NotificationType;
    // One mask asks for all three kinds. The cast back is needed because the OR yields an integer,
    // which does not convert to the enum by itself.
    RadirEngine::iOS::NotificationServices::RegisterForNotifications(
        NotificationType(
            int32_t(NotificationType::Alert) | int32_t(NotificationType::Badge) | int32_t(NotificationType::Sound)),
        true);
    if (willShowLogger == nullptr)
        willShowLogger = StaticHandler<ShowCallback>("LogWillShowCreative");
    if (didDismissLogger == nullptr)
        didDismissLogger = StaticHandler<DismissCallback>("LogDidDismissCreative");
    FernNewsBridge::add_WillShowCreative(willShowLogger);
    FernNewsBridge::add_DidDismissCreative(didDismissLogger);
    // Hidden until a refresh finds a waiting response; the first refresh comes 2.5 seconds from
    // now.
    if (NewsTargetAlive(supportIndicator))
        supportIndicator->SetActive(false);
    // The first delay and the repeat interval are the same, so refreshes fall at about 2.5, 5 and
    // 7.5 seconds. The method is named by a string that the compiler does not check.
    InvokeRepeating(managed::String::NewFromUTF8("RefreshPanel"), kRefreshInterval, kRefreshInterval);
}

void NotificationScheduler::OnApplicationPause(bool paused)
{
    // The call reports both directions; the pass runs just for paused == false, the return to the
    // foreground.
    if (!paused)
        CheckNotifications();
}

void NotificationScheduler::CheckNotifications()
{
    PassNotificationsToNews(tokenSent);
    // A notification that fires now with badge -1 and no action clears the badge.
    auto* clear = managed::New<RadirEngine::iOS::LocalNotification>();
    clear->SetFireDate(PlatformDateNow());
    clear->set_applicationIconBadgeNumber(-1);
    clear->set_hasAction(false);
    // Scheduled after each pass, whether or not a notification had arrived.
    RadirEngine::iOS::NotificationServices::ScheduleLocalNotification(clear);
}

void NotificationScheduler::RefreshPanel()
{
    // The result tells whether a campaign was shown and decides only the log line; the labels are
    // refreshed either way.
    if (FernNewsBridge::ShowPushCampaign())
        NewsLog("NotificationScheduler: showed a push campaign");
    if (NewsTargetAlive(supportIdentifierLabel))
        supportIdentifierLabel->SetText(FernNewsBridge::GetSupportIdentifier());
    if (NewsTargetAlive(campaignCountLabel))
        campaignCountLabel->SetText(
            managed::String::NewFromUTF8(std::to_string(FernNewsBridge::GetAvailableCampaignCount())));
    // An id of -1 stands for no waiting response: -1 hides the indicator, 0 shows it.
    if (NewsTargetAlive(supportIndicator))
        supportIndicator->SetActive(FernNewsBridge::GetCurrentSupportResponseId() != -1);
}

void NotificationScheduler::ShowCreativeButton()
{
    NewsLog("NotificationScheduler: showing a creative on request");
    FernNewsBridge::ShowCreativeExplicit(true);
}

void NotificationScheduler::ResetCreativeViewsButton()
{
    NewsLog("NotificationScheduler: resetting the creative views");
    FernNewsBridge::ResetCreativeViews();
}

void NotificationScheduler::ReadSupportResponsesButton()
{
    // Reads the waiting responses one after another until the id is negative. With ids 4, 9 and
    // then -1, it logs and acknowledges 4, does the same for 9, and returns on -1.
    for (;;)
    {
        const int32_t supportId = FernNewsBridge::GetCurrentSupportResponseId();
        NewsLog("NotificationScheduler: support response " + std::to_string(supportId) + " current");
        if (supportId < 0)
            return;
        managed::String* message = FernNewsBridge::GetSupportResponseMessage(supportId);
        // A null or empty message is not logged but is still acknowledged, so it does not hold up
        // the responses behind it.
        if (message != nullptr && message->GetLength() > 0)
            NewsLog("NotificationScheduler: message <<" + message->ToUTF8() + ">> read");
        // The loop relies on this call to bring up the next id; if the same response stayed
        // current, the loop would not end.
        FernNewsBridge::AcknowledgeSupportResponse(supportId);
    }
}

void NotificationScheduler::ShowMoreGamesButton()
{
    FernNewsBridge::ShowMoreGames();
}

// Reports the flag and nothing more: no audio is muted here.
void NotificationScheduler::LogWillShowCreative(bool muteAudio)
{
    NewsLog(std::string("NotificationScheduler: will show a creative, mute ") + (muteAudio ? "true" : "false"));
}

void NotificationScheduler::LogDidDismissCreative(bool positiveActionTaken)
{
    NewsLog(std::string("NotificationScheduler: dismissed a creative, positive ")
        + (positiveActionTaken ? "true" : "false"));
}

RADIR_MANAGED_CLASS(NotificationScheduler, RadirEngine::MonoBehaviour, kGameNamespace, "NotificationScheduler")
{
    RADIR_FIELD(supportIdentifierLabel);
    RADIR_FIELD(campaignCountLabel);
    RADIR_FIELD(supportIndicator);
    RADIR_FIELD(tokenSent).Private();
    RADIR_STATIC_FIELD(willShowLogger).Private();
    RADIR_STATIC_FIELD(didDismissLogger).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnApplicationPause).Private();
    RADIR_METHOD(CheckNotifications);
    // RefreshPanel and the two loggers below are also named by strings in Start, so these entries
    // and those strings have to stay in step.
    RADIR_METHOD(RefreshPanel);
    RADIR_METHOD(ShowCreativeButton);
    RADIR_METHOD(ResetCreativeViewsButton);
    RADIR_METHOD(ReadSupportResponsesButton);
    RADIR_METHOD(ShowMoreGamesButton);
    RADIR_METHOD(LogWillShowCreative);
    RADIR_METHOD(LogDidDismissCreative);
}
} // namespace Game
