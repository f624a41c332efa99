#pragma once

#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Pause/PausePanel.h"
#include "Game/Play/TimeControl.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// The in-level pause: shows the pause panel with the level's goals, stops game time and hides the
// head-up display; its buttons ask the level session to resume, restart or quit. A resume closes
// the menu over 1.2 s of real time while the display counts down, and only then does game time
// run again.
struct PauseMenu : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    static constexpr float kClosingSeconds = 1.2f;
    static constexpr RadirEngine::Vector3 kBackdropPaused {0.0f, 0.0f, 2.0f};
    static constexpr RadirEngine::Vector3 kBackdropPlaying {0.0f, 0.0f, 0.0f};

    RadirEngine::GameObject* panelPrefab;
    bool isShown;
    PositionTween* backdropTween;
    TimeControl* timeControl;
    HudController* hud;
    PausePanel* panel;
    LevelPlayRequest* levelPlay;
    Handler* QuitRequested;
    Handler* RestartRequested;
    Handler* ResumeRequested;
    Handler* ResumeFinished;

    void Start();
    void Show();
    // Restarts the closing sequence while shown; nothing otherwise.
    void Resume();
    bool IsShown() const { return isShown; }

    // The closing sequence, restarted by its name.
    managed::IEnumerator* ClosingRoutine();
    // Its first and last steps.
    void BeginClosing();
    void FinishClosing();

    void OnPanelQuit();
    void OnPanelRestart();
    void OnPanelResume();

    void add_QuitRequested(Handler* handler);
    void remove_QuitRequested(Handler* handler);
    void add_RestartRequested(Handler* handler);
    void remove_RestartRequested(Handler* handler);
    void add_ResumeRequested(Handler* handler);
    void remove_ResumeRequested(Handler* handler);
    void add_ResumeFinished(Handler* handler);
    void remove_ResumeFinished(Handler* handler);

private:
    void MakePanel();
};
RADIR_MANAGED_TYPE(PauseMenu);

// The closing: the display's resume ring counts down the real seconds, then the menu lets the
// game run. Not an animation, so it runs whether or not animators do.
struct PauseClosing : managed::Object
{
    PauseMenu* owner;
    float elapsed;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(PauseClosing);

inline constexpr const char* kPauseClosingName = "ClosingRoutine";
} // namespace Game
