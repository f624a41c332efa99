#pragma once

#include "Game/Services/News/NewsCallbacks.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace RadirEngine
{
struct GameObject;
}
namespace RadirEngine::UI
{
struct Text;
}

namespace Game
{
// The news panel: notifications and the push token to the news client, the badge cleared, the
// support identifier and campaign count shown, an indicator while a support response waits, and
// buttons that drive the news client. Main thread.
struct NotificationScheduler : RadirEngine::MonoBehaviour
{
    static constexpr float kRefreshInterval = 2.5f;

    RadirEngine::UI::Text* supportIdentifierLabel;
    RadirEngine::UI::Text* campaignCountLabel;
    RadirEngine::GameObject* supportIndicator;
    bool tokenSent;

    // One of each for every panel, made on first use and kept for the process.
    static inline ShowCallback* willShowLogger = nullptr;
    static inline DismissCallback* didDismissLogger = nullptr;

    void Start();
    // The application is back in the foreground: the natural moment to look at notifications.
    void OnApplicationPause(bool paused);
    void CheckNotifications();
    // What the repeating call runs: the labels, the indicator and a pending push campaign.
    void RefreshPanel();
    void ShowCreativeButton();
    void ResetCreativeViewsButton();
    void ReadSupportResponsesButton();
    void ShowMoreGamesButton();
    static void LogWillShowCreative(bool muteAudio);
    static void LogDidDismissCreative(bool positiveActionTaken);
};
RADIR_MANAGED_TYPE(NotificationScheduler);
} // namespace Game
