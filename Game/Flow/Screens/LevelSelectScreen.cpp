/*
 * Runs the level list of one world: it builds a tile per level, plays the entry, lets the progress
 * reveal run and then shows the controls. LevelSelectRoutine keeps the order BeginEntry,
 * PlayEntry, an optional wait, AfterEntry; the reveal chain then ends in EntryFinished.
 * LevelSelectStep holds a screen, a level index and the next continuation, so that animation
 * callbacks and tile clicks resume the right method. Tiles start from the shown records, while
 * starting a level goes by the saved ones. The same routine class also delays leaderboard requests
 * until a page has kept the focus.
 */
#include "Game/Flow/Screens/LevelSelectScreen.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/LevelLauncher.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Flow/Screens/MenuServices.h"
#include "Game/Flow/Sound/MusicPlayer.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

#include <string>

namespace Game
{
namespace
{
constexpr float kEntryAnimatorNudge = 0.01f;

using Handler = RadirEngine::Events::EventAction<>;

Handler* SignedInHandler(LevelSelectScreen* screen)
{
    return HandlerOf<Handler>(screen, "OnSignedIn", 0);
}

Handler* SignedOutHandler(LevelSelectScreen* screen)
{
    return HandlerOf<Handler>(screen, "OnSignedOut", 0);
}

void PlaySound2()
{
    UiSoundPlayer::get_Instance()->PlaySound2();
}
} // namespace

void LevelSelectScreen::Construct()
{
    // A tile is wider than the step between pages, so with these defaults neighbours overlap by
    // 60, which is 30 on either side.
    spacing = 400.0f;
    tileWidth = 460.0f;
}

void LevelSelectScreen::Awake()
{
    RadirEngine::Application::set_targetFrameRate(60);
    SceneSetup::Require(content, this, "content");
    SceneSetup::Require(tilePrefab, this, "tilePrefab");
    SceneSetup::Require(animator, this, "animator");
    SceneSetup::Require(controls, this, "controls");
    SceneSetup::Require(scroller, this, "scroller");
    SceneSetup::Require(pager, this, "pager");
    SceneSetup::Require(goalCounter, this, "goalCounter");
    SceneSetup::Require(goalsPopup, this, "goalsPopup");
    SceneSetup::Require(goalsNeededPopup, this, "goalsNeededPopup");
    SceneSetup::Require(lockedPopup, this, "lockedPopup");
    // Set before Start, whose routine reads the world definition and the records through it.
    progress = ProgressStore::get_Instance();
    GameServiceEvents::add_SignedIn(SignedInHandler(this));
    GameServiceEvents::add_SignedOut(SignedOutHandler(this));
}

void LevelSelectScreen::Start()
{
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(LevelSelectRoutine::Entry(this)));
}

// The sign-in events are class-wide: they outlive the screen.
void LevelSelectScreen::OnDestroy()
{
    GameServiceEvents::remove_SignedIn(SignedInHandler(this));
    GameServiceEvents::remove_SignedOut(SignedOutHandler(this));
}

ProgressSet* LevelSelectScreen::CurrentSet()
{
    return SceneSetup::Present(progress)->get_Data()->CurrentSet();
}

float LevelSelectScreen::ViewportWidth()
{
    return SceneSetup::Present(scroller)->ViewportSize().x;
}

void LevelSelectScreen::Fire(const char* trigger)
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(trigger));
}

void LevelSelectScreen::SetControlsShown(bool shown)
{
    if (SceneSetup::IsLive(controls))
        controls->SetActive(shown);
}

void LevelSelectScreen::BeginEntry()
{
    // The controls stay hidden through the entry and the reveal; EntryFinished shows them again.
    SetControlsShown(false);
    // A time scale of 0 left over from an earlier scene would hold up the scaled waits and
    // animations that follow.
    RadirEngine::Time::set_timeScale(1.0f);
    world = MenuRequest::get_World();
    levelCount = SceneSetup::Present(progress)->GetWorldDefinition(world)->LevelCount();
    // Makes the scroll range exactly one spacing per page change. With 10 levels, spacing 400 and
    // a viewport of 1000 the content is 4000 + 1000 - 400 = 4600 wide, which leaves 3600 to
    // scroll, or 9 steps of 400.
    content->SetSizeAlongAxis(0, static_cast<float>(levelCount) * spacing + ViewportWidth() - spacing);
    pager->Init(levelCount, spacing);
    tiles = CreateTiles(levelCount);
    FillTiles(tiles);
    pager->add_PageChanged(HandlerOf<PageSnapper::PageEvent>(this, "OnPageChanged", 1));
    // The shown count, not the saved one: the reveal raises it goal by goal.
    goalCounter->SetValue(CurrentSet()->ShownGoalCount());
    goalCounter->add_BumpFinished(HandlerOf<Handler>(this, "OnGoalCounterBumped", 0));
    // Opens on the requested level; RevealChanges moves the list again if a level's record differs
    // from its shown one.
    scroller->SetPosition(scroller->PagePosition(MenuRequest::get_Level(), spacing), 0.0f);
}

float LevelSelectScreen::PlayEntry()
{
    const int32_t mode = MenuRequest::get_Mode();
    // Other modes play no entry, and the returned 0 lets the routine go on without a wait.
    if (mode != 1 && mode != 2)
        return 0.0f;
    Fire(mode == 1 ? kReturnEntryTrigger : kEntryTrigger);
    // Advances the animator at once, so the trigger is taken up now and not at its next regular
    // update.
    if (SceneSetup::IsLive(animator))
        animator->Update(kEntryAnimatorNudge);
    if (mode == 2)
        PlaySound2();
    return kEntryWait;
}

// The last level's shown state is read before the reveal can change it: it tells a first finish
// of the world from a later visit.
void LevelSelectScreen::AfterEntry()
{
    lastShownCompleted = levelCount > 0 && progress->GetShownRecord(world, levelCount - 1)->get_Completed();
    // EntryFinished is the end of the chain and also runs when there is nothing to reveal. It
    // takes no index, so the 0 has no effect.
    RevealChanges(LevelSelectStep::Make(this, LevelSelectStep::kEntryFinished, 0, nullptr));
}

void LevelSelectScreen::EntryFinished()
{
    SetControlsShown(true);
    // Cached scores only, so opening the list does not send a request for every completed level. A
    // request is made once a page has kept the focus.
    ShowAllLeaderboardPanels(true);
    // Leaves for the world list when the last level is completed but was not yet shown so on
    // entry. With 3 worlds this can happen in worlds 0 and 1; world 2 has no next one and stays.
    if (levelCount > 0 && world < progress->WorldCount() - 1 && !lastShownCompleted
        && progress->GetLevelRecord(world, levelCount - 1)->get_Completed())
        GoBack();
}

// A world's first finish leaves as soon as the reveal ends, while its last goal's bump still runs:
// a popup opened then would only flash before the scene goes.
void LevelSelectScreen::OnGoalCounterBumped()
{
    if (!SceneLoader::get_IsLoading() && SceneSetup::IsLive(goalsPopup))
        goalsPopup->Show();
}

// Tile i is `tileWidth` wide and centred `spacing` × i from the first page's centre, so at scroll
// position 0 tile 0 sits in the middle of the viewport.
managed::ArrayOf<LevelTile*>* LevelSelectScreen::CreateTiles(int32_t count)
{
    auto* made = managed::ArrayOf<LevelTile*>::New(count);
    // With a viewport of 1000, spacing 400 and tile width 460, g is 300 and h is 30. Tile 0 then
    // spans 270 to 730 with its centre at 500, and tile 1 spans 670 to 1130 with its centre at
    // 900, one spacing further.
    const float g = (ViewportWidth() - spacing) * 0.5f;
    const float h = (tileWidth - spacing) * 0.5f;
    for (int32_t i = 0; i < count; ++i)
    {
        RadirEngine::GameObject* tile = RadirEngine::Object::Instantiate(SceneSetup::Present(tilePrefab));
        auto* rect = SceneSetup::Present(tile->GetComponent<RadirEngine::RectTransform>());
        rect->SetParent(content, false);
        // Keeps the sibling order equal to the level order, which decides how overlapping tiles
        // are layered.
        rect->SetAsLastSibling();
        rect->SetMinCornerOffset({g + static_cast<float>(i) * spacing - h, 0.0f});
        rect->SetMaxCornerOffset({g + static_cast<float>(i + 1) * spacing + h, 0.0f});
        made->Data()[i] = tile->GetComponent<LevelTile>();
    }
    return made;
}

void LevelSelectScreen::FillTiles(managed::ArrayOf<LevelTile*>* made)
{
    // Made once and shared by all tiles: the method is static, so the delegate has no screen as
    // its target and also serves screens opened later.
    if (s_LeaderboardHandler == nullptr)
    {
        const managed::Method* method
            = managed::ClassOf<LevelSelectScreen>()->FindMethod("ShowLeaderboard", 1, managed::kSearchStaticOnly);
        s_LeaderboardHandler
            = static_cast<IdEvent*>(managed::CreateDelegate(managed::ClassOf<IdEvent>(), nullptr, method));
    }
    ProgressSet* set = CurrentSet();
    for (int32_t i = 0; i < static_cast<int32_t>(made->GetLength()); ++i)
    {
        LevelRecord* record = progress->GetLevelRecord(world, i);
        LevelRecord* shown = progress->GetShownRecord(world, i);
        LevelDefinition* def = progress->GetLevelDefinition(world, i);
        // A level without a name key looks up the bare prefix.
        const std::string key
            = std::string(kLevelNameKeyPrefix) + (def->get_NameKey() != nullptr ? def->get_NameKey()->ToUTF8() : "");
        LevelTile* tile = SceneSetup::Present(made->Data()[i]);
        // State, goals and progress come from the shown record, which leaves the reveal a
        // difference to animate. The best time and the medals are taken from the saved record
        // straight away.
        tile->Setup(Localization::Get(managed::String::NewFromUTF8(key)), world, i, def->get_IsSpecial(),
            LevelState(true, set, world, i), shown->Goal(LevelRecord::kGoalA), shown->Goal(LevelRecord::kGoalB),
            shown->get_Progress(), record->get_BestTime(), shown->Goal(LevelRecord::kGoalC),
            def->MedalsFor(record->get_BestTime()), def->get_GoalsRequired());
        // Each tile gets its own step, which carries the tile's index to TryStartLevel.
        tile->add_Clicked(LevelSelectStep::Make(this, LevelSelectStep::kTryStart, i, nullptr));
        tile->add_LeaderboardRequested(s_LeaderboardHandler);
    }
}

void LevelSelectScreen::TryStartLevel(int32_t index)
{
    // The index comes from a tile or from the pager's current page; one outside the list is
    // ignored, as in a world without levels.
    if (index < 0 || index >= levelCount)
        return;
    // Decided on the saved records, so a level counts as open even before its unlock has been
    // revealed.
    if (LevelState(false, CurrentSet(), world, index) != kLocked)
    {
        StartLevel(index);
        return;
    }
    // The choice rests on whether the level has a goal requirement at all, not on how many goals
    // are missing.
    PopupDialog* popup
        = progress->GetLevelDefinition(world, index)->get_GoalsRequired() > 0 ? goalsNeededPopup : lockedPopup;
    if (SceneSetup::IsLive(popup))
        popup->Show();
}

void LevelSelectScreen::StartLevel(int32_t index)
{
    MusicPlayer::get_Instance()->Stop();
    SetControlsShown(false);
    Fire(kLevelStartTrigger);
    // The delay gives the start animation time to play before the scene changes.
    LevelLauncher::LaunchLevel(world, index, kSceneDelay);
}

void LevelSelectScreen::OnPlayPressed()
{
    UiSoundPlayer::get_Instance()->PlaySound1();
    TryStartLevel(SceneSetup::Present(pager)->get_CurrentPage());
}

void LevelSelectScreen::OnPreviousPressed()
{
    SceneSetup::Present(pager)->Previous();
}

void LevelSelectScreen::OnNextPressed()
{
    SceneSetup::Present(pager)->Next();
}

void LevelSelectScreen::HandleMove(RadirEngine::UI::NavigationEventData* eventData)
{
    SceneSetup::Present(pager)->HandleMove(eventData);
}

void LevelSelectScreen::ShowLeaderboards()
{
    GetGameServiceViews().ShowLeaderboards();
}

// Reached through the shared delegate without a target, so it can use no state of a screen. A null
// id is passed on as empty text.
void LevelSelectScreen::ShowLeaderboard(managed::String* id)
{
    GetGameServiceViews().ShowLeaderboard(id != nullptr ? id->ToUTF8() : std::string());
}

void LevelSelectScreen::OnPageChanged(int32_t page)
{
    // Every page change starts its own wait and none is cancelled; FocusWaitEnded sorts out the
    // outdated ones. Moving quickly from page 2 to 3 to 4 starts three waits, and only the one for
    // page 4 leads to a request.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(LevelSelectRoutine::FocusWait(this, page)));
}

void LevelSelectScreen::OnSignedIn()
{
    // An ask made while signed out can fail, so the current page is asked again after the usual
    // focus wait.
    if (SceneSetup::IsLive(pager))
        OnPageChanged(pager->get_CurrentPage());
}

void LevelSelectScreen::FocusWaitEnded(int32_t page)
{
    if (SceneSetup::IsLive(pager) && pager->get_CurrentPage() == page)
        ShowLeaderboardPanel(page, false);
}

void LevelSelectScreen::ShowLeaderboardPanel(int32_t index, bool cacheOnly)
{
    // BeginEntry creates the tiles, and a sign-in event may lead here before that.
    if (tiles == nullptr || index < 0 || index >= static_cast<int32_t>(tiles->GetLength()))
        return;
    LevelDefinition* def = progress->GetLevelDefinition(world, index);
    // Levels not yet completed and special levels do not ask for scores.
    if (progress->GetLevelRecord(world, index)->get_Completed() && !def->get_IsSpecial())
        SceneSetup::Present(tiles->Data()[index])->ShowLeaderboard(def->get_LeaderboardId(), cacheOnly);
}

void LevelSelectScreen::ShowAllLeaderboardPanels(bool cacheOnly)
{
    for (int32_t i = 0; tiles != nullptr && i < static_cast<int32_t>(tiles->GetLength()); ++i)
        ShowLeaderboardPanel(i, cacheOnly);
}

void LevelSelectScreen::GoBack()
{
    // Both the back button and EntryFinished can lead here; while a scene is loading, a further
    // call does nothing.
    if (SceneLoader::get_IsLoading())
        return;
    SetControlsShown(false);
    Fire(kExitTrigger);
    PlaySound2();
    SceneLoader::LoadSceneDelayed(managed::String::NewFromUTF8(kWorldSelectSceneName), kSceneDelay);
}

// The returned delegate has the step as its target, so whoever holds it also keeps the screen and
// the nested onDone reachable. This is how a chain survives from one animation to the next.
LevelSelectScreen::Continuation* LevelSelectStep::Make(
    LevelSelectScreen* screen, Kind kind, int32_t index, Continuation* onDone)
{
    auto* step = managed::New<LevelSelectStep>();
    step->screen = screen;
    step->kind = kind;
    step->index = index;
    step->onDone = onDone;
    return HandlerOf<Continuation>(step, "Run", 0);
}

// A step of a screen already gone does nothing: the chain ends with the scene.
void LevelSelectStep::Run()
{
    if (!SceneSetup::IsLive(screen))
        return;
    switch (kind)
    {
    case kRevealLevel:
        screen->RevealLevel(index, onDone);
        break;
    case kRevealCompletion:
        screen->RevealCompletion(index, onDone);
        break;
    case kRevealUnlocks:
        screen->RevealUnlocks(index, onDone);
        break;
    case kUnlockAfterScroll:
        screen->UnlockAfterScroll(index, onDone);
        break;
    // This kind and the next take no continuation: nothing follows them in a chain.
    case kEntryFinished:
        screen->EntryFinished();
        break;
    case kTryStart:
        screen->TryStartLevel(index);
        break;
    default:
        break;
    }
}

LevelSelectRoutine* LevelSelectRoutine::Entry(LevelSelectScreen* screen)
{
    auto* routine = managed::New<LevelSelectRoutine>();
    routine->screen = screen;
    return routine;
}

LevelSelectRoutine* LevelSelectRoutine::FocusWait(LevelSelectScreen* screen, int32_t page)
{
    auto* routine = Entry(screen);
    // This flag alone tells the two kinds of routine apart in MoveNext.
    routine->focusWait = true;
    routine->page = page;
    return routine;
}

// Does the work in two halves with at most one wait between them. With a wait, the first call
// returns true and the second one finishes; without one, state 1 is handled in the same call, so
// an entry in mode 0 runs BeginEntry and AfterEntry back to back. Any later call finds state 2 and
// returns false.
bool LevelSelectRoutine::MoveNext()
{
    current_ = nullptr;
    if (state == 0)
    {
        state = 1;
        // For an entry, the comma operator runs BeginEntry first for its effects and takes the
        // result of PlayEntry as the wait.
        const float wait = focusWait ? LevelSelectScreen::kPageFocusWait : (screen->BeginEntry(), screen->PlayEntry());
        if (wait > 0.0f)
        {
            current_ = RadirEngine::WaitForSeconds::New(wait);
            return true;
        }
    }
    if (state == 1)
    {
        state = 2;
        if (focusWait)
            screen->FocusWaitEnded(page);
        else
            screen->AfterEntry();
    }
    return false;
}

RADIR_MANAGED_CLASS(LevelSelectScreen, RadirEngine::MonoBehaviour, kGameNamespace, "LevelSelectScreen")
{
    // Navigation moves reach HandleMove through this interface, which is why that method is
    // registered as virtual below.
    builder.AddInterface<RadirEngine::UI::MoveHandler>();
    RADIR_FIELD(content);
    RADIR_FIELD(tilePrefab);
    RADIR_FIELD(spacing);
    RADIR_FIELD(tileWidth);
    RADIR_FIELD(animator);
    RADIR_FIELD(controls);
    RADIR_FIELD(scroller);
    RADIR_FIELD(pager);
    RADIR_FIELD(goalCounter);
    RADIR_FIELD(goalsPopup);
    RADIR_FIELD(goalsNeededPopup);
    RADIR_FIELD(lockedPopup);
    RADIR_FIELD(progress).Private();
    RADIR_FIELD(tiles).Private();
    RADIR_FIELD(world).Private();
    RADIR_FIELD(levelCount).Private();
    RADIR_FIELD(lastShownCompleted).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(TryStartLevel);
    RADIR_METHOD(OnPlayPressed);
    RADIR_METHOD(OnBackPressed);
    RADIR_METHOD(OnPreviousPressed);
    RADIR_METHOD(OnNextPressed);
    RADIR_METHOD(HandleMove).Virtual();
    RADIR_METHOD(ShowLeaderboards);
    // FillTiles finds this method by name, with one argument and among static methods only; a
    // change to any of these has to be made there too.
    RADIR_METHOD(ShowLeaderboard);
    RADIR_METHOD(OnPageChanged);
    RADIR_METHOD(OnSignedIn);
    RADIR_METHOD(OnSignedOut);
    RADIR_METHOD(OnGoalCounterBumped).Private();
    RADIR_METHOD(ShowLeaderboardPanel);
    RADIR_METHOD(ShowAllLeaderboardPanels);
    RADIR_METHOD(GoBack);
    RADIR_METHOD(LevelState);
    RADIR_METHOD(RevealChanges);
    RADIR_METHOD(RevealLevel);
    RADIR_METHOD(RevealUnlocks);
}

RADIR_MANAGED_CLASS(LevelSelectStep, managed::Object, kGameNamespace, "LevelSelectStep")
{
    builder.Sealed();
    RADIR_FIELD(screen).Private();
    RADIR_FIELD(kind).Private();
    RADIR_FIELD(index).Private();
    RADIR_FIELD(onDone).Private();
    // Make binds its delegate to this method by name.
    RADIR_METHOD(Run);
}

RADIR_MANAGED_CLASS(LevelSelectRoutine, managed::Object, kGameNamespace, "LevelSelectRoutine")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(screen).Private();
    RADIR_FIELD(page).Private();
    RADIR_FIELD(focusWait).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(current_).Private();
}
} // namespace Game
