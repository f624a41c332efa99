/*
 * Runs the title screen. Awake starts a coroutine that keeps passing notifications to the news
 * client, and Start sets the buttons, subscribes to sign-in changes, opens the news session and
 * starts a second coroutine that makes one delayed news offer. Both coroutines are hand-written
 * enumerators: MoveNext does the work and get_Current supplies the wait before the next step. The
 * buttons that change scene share one exit path, and OnDestroy undoes the sign-in subscriptions.
 */
#include "Game/Services/News/TitleScreenServices.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Services/News/NewsNotificationRelay.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/iOS/NotificationServices.h"

namespace Game
{
namespace
{
using Kit::GameCenterManager;

// Does nothing when there is no sound player, so the screen also works without one.
void PlayClick()
{
    if (UiSoundPlayer* sounds = UiSoundPlayer::get_Instance())
        sounds->PlaySound2();
}
} // namespace

void TitleScreenServices::Awake()
{
    // The title screen is laid out with a reference into the scene the game starts from; without
    // it the screen was opened on its own, which is worth a line but no reason to stop.
    if (!NewsTargetAlive(firstSceneReference))
        NewsLog(kMissingFirstSceneText);
    // Begins before Start registers for notifications, so early passes may find no token; the loop
    // tries again on each round.
    StartCoroutine(NotificationLoop());
}

void TitleScreenServices::Start()
{
    GameCenterManager* manager = GameCenterManager::get_Instance();
    // Takes the sign-in state as it is now; the handlers added below cover the changes after that.
    // The liveness test comes first so that a missing manager is not asked and the button is
    // simply disabled.
    if (NewsTargetAlive(gameCenterButton))
        gameCenterButton->SetInteractable(NewsTargetAlive(manager) && manager->get_IsAuthenticated());
    if (NewsTargetAlive(recordingButton))
        recordingButton->SetInteractable(RecordingClient::IsRecordingSupported());
    if (NewsTargetAlive(manager))
    {
        using Handler = GameCenterManager::Handler;
        manager->add_LocalPlayerAuthenticated(HandlerOf<Handler>(this, "OnLocalPlayerAuthenticated", 0));
        manager->add_LocalPlayerNotAuthenticated(HandlerOf<Handler>(this, "OnLocalPlayerNotAuthenticated", 0));
    }
    PlayClick();
    using RadirEngine::iOS::NotificationType;
    RadirEngine::iOS::NotificationServices::RegisterForNotifications(
        NotificationType(
            int32_t(NotificationType::Alert) | int32_t(NotificationType::Badge) | int32_t(NotificationType::Sound)),
        true);
    GetUsageAnalytics().LogEvent(kAnalyticsEvent, {});
    FernNewsBridge::StartSession();
    // Comes after StartSession, so the session has been requested before the offer asks for a
    // campaign or a creative.
    StartCoroutine(DelayedNewsOffer());
}

void TitleScreenServices::OnDestroy()
{
    GameCenterManager* manager = GameCenterManager::get_Instance();
    // Without a live manager there is nothing to unsubscribe from.
    if (!NewsTargetAlive(manager))
        return;
    using Handler = GameCenterManager::Handler;
    // The target, names and parameter counts repeat those in Start, so that removal matches the
    // handlers added there; a change in one place needs the same change in the other.
    manager->remove_LocalPlayerAuthenticated(HandlerOf<Handler>(this, "OnLocalPlayerAuthenticated", 0));
    manager->remove_LocalPlayerNotAuthenticated(HandlerOf<Handler>(this, "OnLocalPlayerNotAuthenticated", 0));
}

void TitleScreenServices::OnLocalPlayerAuthenticated()
{
    if (NewsTargetAlive(gameCenterButton))
        gameCenterButton->SetInteractable(true);
}

void TitleScreenServices::OnLocalPlayerNotAuthenticated()
{
    if (NewsTargetAlive(gameCenterButton))
        gameCenterButton->SetInteractable(false);
}

void TitleScreenServices::LeaveFor(const char* sceneName)
{
    if (NewsTargetAlive(titleAnimator))
        titleAnimator->SetTrigger(managed::String::NewFromUTF8(kPlayTrigger));
    PlayClick();
    // The load waits 0.4 seconds, which gives the trigger set above time to show before the scene
    // changes.
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(sceneName), kSceneFade);
}

void TitleScreenServices::PlayGame()
{
    LeaveFor(kWorldSelectSceneName);
}

void TitleScreenServices::OpenSecondScreen()
{
    LeaveFor(kShowcaseSceneName);
}

void TitleScreenServices::OpenGameCenter()
{
    // Makes sure the manager exists before the game center is shown, since the rest of this screen
    // accepts that there may be none.
    GameCenterManager::EnsureInstance();
    GameCenterManager::ShowGameCenter();
}

void TitleScreenServices::OpenRecordingHub()
{
    RecordingClient::ShowHub();
}

managed::IEnumerator* TitleScreenServices::NotificationLoop()
{
    auto* loop = managed::New<TitleNotificationLoop>();
    // MoveNext reads the token flag through owner, so it must be set before the loop is handed
    // out.
    loop->owner = this;
    // The C++ struct derives from managed::Object alone, hence the reinterpret_cast; its class
    // description below calls DescribeEnumerator to describe it as an enumerator.
    return reinterpret_cast<managed::IEnumerator*>(loop);
}

managed::IEnumerator* TitleScreenServices::DelayedNewsOffer()
{
    // Nothing sets step here: MoveNext counts on a new object starting at 0. The offer needs no
    // owner because it uses only static bridge calls.
    return reinterpret_cast<managed::IEnumerator*>(managed::New<TitleNewsOffer>());
}

bool TitleNotificationLoop::MoveNext()
{
    // The pass comes before the wait, so passes fall at about 0, 5 and 10 seconds.
    PassNotificationsToNews(owner->tokenSent);
    // The identifier names the player to the news service: the log says only whether it is known.
    managed::String* identifier = FernNewsBridge::GetSupportIdentifier();
    NewsLog(identifier != nullptr && identifier->GetLength() > 0
            ? "TitleScreenServices: the news support identifier is known"
            : "TitleScreenServices: no news support identifier yet");
    // There is no final state; the enumerator itself never ends the loop.
    return true;
}

managed::Object* TitleNotificationLoop::get_Current()
{
    return RadirEngine::WaitForSeconds::New(TitleScreenServices::kNotificationInterval);
}

bool TitleNewsOffer::MoveNext()
{
    // The test sees the value before the increment. The first call finds 0 and returns true, which
    // leads to the one-second wait; the second finds 1, makes the offer and returns false to
    // finish.
    if (step++ == 0)
        return true;
    // A creative is the fallback, so one offer does not ask for both.
    if (!FernNewsBridge::ShowPushCampaign())
        FernNewsBridge::ShowCreative();
    return false;
}

managed::Object* TitleNewsOffer::get_Current()
{
    return RadirEngine::WaitForSeconds::New(TitleScreenServices::kNewsOfferDelay);
}

RADIR_MANAGED_CLASS(TitleScreenServices, RadirEngine::MonoBehaviour, kGameNamespace, "TitleScreenServices")
{
    RADIR_FIELD(firstSceneReference);
    RADIR_FIELD(gameCenterButton);
    RADIR_FIELD(recordingButton);
    RADIR_FIELD(tokenSent).Private();
    RADIR_FIELD(titleAnimator);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    // HandlerOf is given these two names as strings in Start and OnDestroy, so a rename has to
    // reach all three places.
    RADIR_METHOD(OnLocalPlayerAuthenticated).Private();
    RADIR_METHOD(OnLocalPlayerNotAuthenticated).Private();
    RADIR_METHOD(PlayGame);
    RADIR_METHOD(PlayGameFromMenu);
    RADIR_METHOD(OpenSecondScreen);
    RADIR_METHOD(OpenGameCenter);
    RADIR_METHOD(OpenRecordingHub);
    RADIR_METHOD(NotificationLoop).Private();
    RADIR_METHOD(DelayedNewsOffer).Private();
}

RADIR_MANAGED_CLASS(TitleNotificationLoop, managed::Object, kGameNamespace, "TitleNotificationLoop")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
}

RADIR_MANAGED_CLASS(TitleNewsOffer, managed::Object, kGameNamespace, "TitleNewsOffer")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(step).Private();
}
} // namespace Game
