#pragma once

#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Flow/Screens/LevelTileLock.h"
#include "Game/Flow/Screens/LevelTileProgress.h"
#include "Game/Flow/Screens/LevelTileResult.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// One level's card in the level list strip: name and number, and by the level's state a lock, a
// progress bar, a result or a plain completed mark. It plays the reveal steps the list drives
// (each step's continuation runs from the closing animation event, `OnAnimationFinished`), grows
// and fades toward the viewport's centre, and leaves the canvas while far off screen.
struct LevelTile : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;
    using IdEvent = RadirEngine::Events::EventAction<managed::String*>;
    static constexpr const char* kUnlockTrigger = "Unlock";
    static constexpr const char* kResultTrigger = "Result";
    static constexpr const char* kSpecialCompletedTrigger = "SpecialCompleted";
    static constexpr const char16_t* kCloneMarker = u"(Clone)";
    static constexpr const char* kPendingError = "LevelTile: an animated step started while another was pending.";
    // Beyond this far outside the viewport (in viewport widths) the tile leaves the canvas.
    static constexpr float kDetachMargin = 0.2f;

    RadirEngine::Animator* animator;
    RadirEngine::UI::Text* nameText;
    RadirEngine::UI::Text* numberText;
    RadirEngine::GameObject* specialBadge;
    RadirEngine::GameObject* resultPrefab;
    RadirEngine::GameObject* specialCompletedPrefab;
    RadirEngine::GameObject* lockPrefab;
    RadirEngine::GameObject* progressPrefab;
    RadirEngine::GameObject* leaderboardPanelPrefab;
    RadirEngine::CanvasGroup* canvasGroup;
    float minScale;
    float edgeRaise;
    int32_t shownState;
    RadirEngine::Vector3 basePosition;
    RadirEngine::Camera* viewCamera;
    bool detached;
    float lastFocus;
    RadirEngine::Transform* savedParent;
    LevelTileLock* lockOverlay;
    LevelTileProgress* progressOverlay;
    LevelTileResult* resultOverlay;
    LevelLeaderboardPanel* leaderboardPanel;
    managed::String* leaderboardId;
    UiSoundPlayer* sound;
    Continuation* pending;
    Continuation* Clicked;
    IdEvent* LeaderboardRequested;

    void Construct();
    void Awake();
    void Start();
    void Update();
    void OnEnable() { RefreshFocus(); }

    void Setup(managed::String* name, int32_t world, int32_t level, bool isSpecial, int32_t state, bool goalA,
        bool goalB, float progress, float bestTime, bool goalC, int32_t medals, int32_t goalsRequired);
    void AnimateProgress(float target, Continuation* then);
    void RevealUnlock(Continuation* then, float progress);
    void RevealResult(bool goalA, bool goalB, bool goalC, int32_t medals, Continuation* then, float bestTime);
    void RevealSpecialCompleted(Continuation* then);
    void RevealGoal(int32_t goal, Continuation* then);
    void OnClicked();
    void OnAnimationFinished();
    void ShowLeaderboard(managed::String* id, bool cacheOnly);
    void RefreshFocus();
    void OnLeaderboardOpenRequested();
    void add_Clicked(Continuation* handler);
    void remove_Clicked(Continuation* handler);
    void add_LeaderboardRequested(IdEvent* handler);
    void remove_LeaderboardRequested(IdEvent* handler);

    // The frame's placement for the tile's viewport x: focus (scale, raise, alphas) and detaching.
    void Place(float viewportX);
    void ApplyFocus(float f);
    // Focus 1 at the viewport's centre, 0 at either edge and beyond.
    static float FocusAt(float viewportX);
    // The progress fill's duration from one fill to another.
    static float FillDuration(float from, float to);
    // The progress fill's last step: the target shown, the pending step continued.
    void FinishFill(float target);

    // A prefab instance under `parent` (local placement kept), without the engine's clone marker.
    static RadirEngine::GameObject* CreateChild(RadirEngine::GameObject* prefab, RadirEngine::Transform* parent);

private:
    void SetPending(Continuation* then);
    void StartReveal(const char* trigger);
    void CreateProgress(float progress);
    void CreateResult(bool goalA, bool goalB, bool goalC, int32_t medals, float bestTime);
    void SetDetached(bool value);
};
RADIR_MANAGED_TYPE(LevelTile);

// The progress fill, one frame a step.
struct LevelTileFill : managed::Object
{
    LevelTile* tile;
    float from;
    float target;
    float duration;
    float elapsed;
    int32_t state;
    managed::Object* current_;

    static LevelTileFill* New(LevelTile* tile, float target);
    bool MoveNext();
    managed::Object* get_Current() { return current_; }
    void Reset() { state = 0; }
};
RADIR_MANAGED_TYPE(LevelTileFill);
} // namespace Game
