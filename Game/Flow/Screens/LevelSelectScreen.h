#pragma once

#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SnapScroller.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"

#include <cstdint>

namespace Game
{
// The level list of one world: a strip of level tiles paged one tile a page. On entry it replays
// what changed in the saved progress since the list was last shown (one level a visit: its
// progress, completion, goals, then the levels this opened), each acknowledged step written to the
// shown records before it animates; then it gives the controls back. From here a level starts or
// the player goes back to the world select, on their own or after finishing a world the first time.
struct LevelSelectScreen : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;
    using IdEvent = RadirEngine::Events::EventAction<managed::String*>;
    static constexpr const char* kReturnEntryTrigger = "ReturnEntry";
    static constexpr const char* kEntryTrigger = "Entry";
    static constexpr const char* kLevelStartTrigger = "LevelStart";
    static constexpr const char* kExitTrigger = "Exit";
    static constexpr const char* kLevelNameKeyPrefix = "level.name.";
    static constexpr float kEntryWait = 0.3f;
    static constexpr float kSceneDelay = 0.4f;
    static constexpr float kUnlockScroll = 0.4f;
    static constexpr float kPageFocusWait = 0.7f;

    // Level states.
    static constexpr int32_t kLocked = 0;
    static constexpr int32_t kOpen = 1;
    static constexpr int32_t kCompleted = 2;

    RadirEngine::RectTransform* content;
    RadirEngine::GameObject* tilePrefab;
    float spacing;
    float tileWidth;
    RadirEngine::Animator* animator;
    RadirEngine::GameObject* controls;
    SnapScroller* scroller;
    PageSnapper* pager;
    GoalCounter* goalCounter;
    PopupDialog* goalsPopup;
    PopupDialog* goalsNeededPopup;
    PopupDialog* lockedPopup;
    ProgressStore* progress;
    managed::ArrayOf<LevelTile*>* tiles;
    int32_t world;
    int32_t levelCount;
    bool lastShownCompleted;

    static inline IdEvent* s_LeaderboardHandler = nullptr;

    void Construct();
    void Awake();
    void Start();
    void OnDestroy();

    void TryStartLevel(int32_t index);
    void OnPlayPressed();
    void OnBackPressed() { GoBack(); }
    void OnPreviousPressed();
    void OnNextPressed();
    void HandleMove(RadirEngine::UI::NavigationEventData* eventData);
    static void ShowLeaderboards();
    static void ShowLeaderboard(managed::String* id);
    void OnPageChanged(int32_t page);
    void OnSignedIn();
    void OnSignedOut() { }
    void ShowLeaderboardPanel(int32_t index, bool cacheOnly);
    void ShowAllLeaderboardPanels(bool cacheOnly);
    void GoBack();

    // The progress reveal.
    int32_t LevelState(bool useShown, ProgressSet* set, int32_t worldIndex, int32_t level);
    void RevealChanges(Continuation* onDone);
    void RevealLevel(int32_t index, Continuation* onDone);
    void RevealUnlocks(int32_t from, Continuation* onDone);
    void RevealCompletion(int32_t index, Continuation* onDone);
    void UnlockAfterScroll(int32_t index, Continuation* onDone);

    // The entry sequence's steps.
    void BeginEntry();
    // The wait after the entry animation, or none.
    float PlayEntry();
    void AfterEntry();
    void EntryFinished();
    void FocusWaitEnded(int32_t page);
    void OnGoalCounterBumped();

    managed::ArrayOf<LevelTile*>* CreateTiles(int32_t count);
    void FillTiles(managed::ArrayOf<LevelTile*>* made);

private:
    ProgressSet* CurrentSet();
    float ViewportWidth();
    void StartLevel(int32_t index);
    void Fire(const char* trigger);
    void SetControlsShown(bool shown);
};
RADIR_MANAGED_TYPE(LevelSelectScreen);

// One deferred step of the level list (a continuation of the reveal chain, or a tile's click),
// called through a delegate on `Run`.
struct LevelSelectStep : managed::Object
{
    using Continuation = LevelSelectScreen::Continuation;
    enum Kind : int32_t
    {
        kRevealLevel,
        kRevealCompletion,
        kRevealUnlocks,
        kUnlockAfterScroll,
        kEntryFinished,
        kTryStart,
    };

    LevelSelectScreen* screen;
    int32_t kind;
    int32_t index;
    Continuation* onDone;

    static Continuation* Make(LevelSelectScreen* screen, Kind kind, int32_t index, Continuation* onDone);
    void Run();
};
RADIR_MANAGED_TYPE(LevelSelectStep);

// The entry sequence and the page focus wait: a few timed steps each.
struct LevelSelectRoutine : managed::Object
{
    LevelSelectScreen* screen;
    int32_t page;
    bool focusWait;
    int32_t state;
    managed::Object* current_;

    static LevelSelectRoutine* Entry(LevelSelectScreen* screen);
    static LevelSelectRoutine* FocusWait(LevelSelectScreen* screen, int32_t page);
    bool MoveNext();
    managed::Object* get_Current() { return current_; }
    void Reset() { state = 0; }
};
RADIR_MANAGED_TYPE(LevelSelectRoutine);
} // namespace Game
