#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace RadirEngine
{
struct Animator;
}
namespace RadirEngine::UI
{
struct Selectable;
}

namespace Game
{
// The title screen's services: notifications and the push token to the news client every five
// seconds, the news session and a pending push campaign or creative one second after start, the
// game-service button in step with sign-in, and the screen's buttons. Main thread.
struct TitleScreenServices : RadirEngine::MonoBehaviour
{
    static constexpr const char* kAnalyticsEvent = "title_screen";
    static constexpr const char* kPlayTrigger = "Play";
    static constexpr float kNotificationInterval = 5.0f;
    static constexpr float kNewsOfferDelay = 1.0f;
    static constexpr float kSceneFade = 0.4f;
    static constexpr const char* kMissingFirstSceneText = "TitleScreenServices: no first scene reference";

    RadirEngine::MonoBehaviour* firstSceneReference; // checked at wake
    RadirEngine::UI::Selectable* gameCenterButton;
    RadirEngine::UI::Selectable* recordingButton;
    bool tokenSent;
    RadirEngine::Animator* titleAnimator;

    void Awake();
    void Start();
    void OnDestroy();
    void OnLocalPlayerAuthenticated();
    void OnLocalPlayerNotAuthenticated();
    void PlayGame();
    void PlayGameFromMenu() { PlayGame(); }
    void OpenSecondScreen();
    void OpenGameCenter();
    void OpenRecordingHub();
    managed::IEnumerator* NotificationLoop();
    managed::IEnumerator* DelayedNewsOffer();

private:
    void LeaveFor(const char* sceneName);
};
RADIR_MANAGED_TYPE(TitleScreenServices);

// The notification loop: pass, wait five seconds, for as long as the component lives.
struct TitleNotificationLoop : managed::Object
{
    TitleScreenServices* owner;
    bool MoveNext();
    managed::Object* get_Current();
    void Reset() { }
};
RADIR_MANAGED_TYPE(TitleNotificationLoop);

// The news offer: one second, then the push campaign, or a creative when there was none.
struct TitleNewsOffer : managed::Object
{
    int32_t step;
    bool MoveNext();
    managed::Object* get_Current();
    void Reset() { step = 0; }
};
RADIR_MANAGED_TYPE(TitleNewsOffer);
} // namespace Game
