/*
 * Builds a level's card from its state, then drives it in two independent ways. Setup creates the
 * overlay that fits the state, and the reveal methods later add or animate overlays; all but the
 * goal reveal park their continuation in the one `pending` slot, which OnAnimationFinished empties
 * and runs, so such steps must follow one another. Meanwhile Update turns the tile's position into
 * a viewport x, from which Place derives scale, raise and alpha and decides whether the tile stays
 * under its parent. The progress fill is a coroutine that ends through OnAnimationFinished too.
 */
#include "Game/Flow/Screens/LevelTile.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Screens/RomanNumerals.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Math/Mathf.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace Game
{
using RadirEngine::Mathf;
using RadirEngine::Vector3;

namespace
{
// No focus computed yet.
constexpr float kNoFocus = -FLT_MAX;
// A fill from 0.25 to 0.75 covers half the bar and so takes 0.25 seconds.
constexpr float kFillSecondsPerUnit = 0.5f;

managed::String* TileText(const std::string& text)
{
    return managed::String::NewFromUTF8(text);
}
} // namespace

void LevelTile::Construct()
{
    minScale = 0.8f;
    edgeRaise = 80.0f;
    // FocusAt yields 0 to 1, so the `> -1.0f` checks read this value as not computed; OnEnable can
    // then call RefreshFocus before Start has stored basePosition without moving the tile.
    lastFocus = kNoFocus;
}

void LevelTile::Awake()
{
    SceneSetup::Require(animator, this, "animator");
    SceneSetup::Require(nameText, this, "nameText");
    SceneSetup::Require(numberText, this, "numberText");
    SceneSetup::Require(canvasGroup, this, "canvasGroup");
    sound = UiSoundPlayer::get_Instance();
    viewCamera = RadirEngine::Camera::get_main();
}

void LevelTile::Start()
{
    RadirEngine::Transform* own = get_transform();
    // ApplyFocus offsets from this stored position instead of the current one, so the raise does
    // not add up from frame to frame.
    basePosition = own->get_localPosition();
    savedParent = own->get_parent();
}

RadirEngine::GameObject* LevelTile::CreateChild(RadirEngine::GameObject* prefab, RadirEngine::Transform* parent)
{
    RadirEngine::GameObject* made = RadirEngine::Object::Instantiate(SceneSetup::Present(prefab));
    std::u16string name(made->get_name()->View());
    const std::u16string marker = kCloneMarker;
    for (size_t at = name.find(marker); at != std::u16string::npos; at = name.find(marker))
        name.erase(at, marker.size());
    made->set_name(managed::String::New(name));
    made->get_transform()->SetParent(parent, false);
    return made;
}

void LevelTile::Setup(managed::String* name, int32_t world, int32_t level, bool isSpecial, int32_t state, bool goalA,
    bool goalB, float progress, float bestTime, bool goalC, int32_t medals, int32_t goalsRequired)
{
    shownState = state;
    if (SceneSetup::IsLive(nameText))
        nameText->SetText(name);
    // World and level count from zero: world 1, level 4 reads "II-5".
    if (SceneSetup::IsLive(numberText))
        numberText->SetText(TileText(RomanNumerals::ToRoman(world + 1)->ToUTF8() + "-" + std::to_string(level + 1)));
    if (!isSpecial && SceneSetup::IsLive(specialBadge))
        RadirEngine::Object::DestroyNow(specialBadge);
    if (state == 0)
    {
        lockOverlay = CreateChild(lockPrefab, get_transform())->GetComponent<LevelTileLock>();
        if (SceneSetup::IsLive(lockOverlay))
            lockOverlay->SetGoalsRequired(goalsRequired);
    }
    else if (state == 1)
    {
        CreateProgress(progress);
    }
    else if (isSpecial)
    {
        CreateChild(specialCompletedPrefab, get_transform());
    }
    else
    {
        CreateResult(goalA, goalB, goalC, medals, bestTime);
    }
}

void LevelTile::CreateProgress(float progress)
{
    progressOverlay = CreateChild(progressPrefab, get_transform())->GetComponent<LevelTileProgress>();
    if (SceneSetup::IsLive(progressOverlay))
        progressOverlay->SetFill(progress);
}

void LevelTile::CreateResult(bool goalA, bool goalB, bool goalC, int32_t medals, float bestTime)
{
    resultOverlay = CreateChild(resultPrefab, get_transform())->GetComponent<LevelTileResult>();
    if (!SceneSetup::IsLive(resultOverlay))
        return;
    resultOverlay->SetMedals(medals);
    resultOverlay->SetTime(bestTime);
    resultOverlay->SetGoalMissing(0, !goalA);
    resultOverlay->SetGoalMissing(1, !goalB);
    resultOverlay->SetGoalMissing(2, !goalC);
}

void LevelTile::SetPending(Continuation* then)
{
    // A second step still replaces the first after the error is logged, and the replaced
    // continuation is not run.
    if (pending != nullptr)
        RadirEngine::ScriptLog::Error(TileText(kPendingError));
    pending = then;
}

void LevelTile::StartReveal(const char* trigger)
{
    if (!SceneSetup::IsLive(animator))
        return;
    animator->set_enabled(true);
    // Callers create their overlay first, so the rebind happens with the new child already under
    // the tile. The trigger comes last because rebinding resets the animator's state.
    animator->Rebind();
    animator->SetTrigger(TileText(trigger));
}

float LevelTile::FillDuration(float from, float to)
{
    return std::fabs(to - from) * kFillSecondsPerUnit;
}

void LevelTile::AnimateProgress(float target, Continuation* then)
{
    SetPending(then);
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(LevelTileFill::New(this, target)));
}

void LevelTile::FinishFill(float target)
{
    // The last value drawn by the fill loop can fall short of the target, as time steps past the
    // duration between frames, so the exact target is written here.
    if (SceneSetup::IsLive(progressOverlay))
        progressOverlay->SetFill(target);
    OnAnimationFinished();
}

void LevelTile::RevealUnlock(Continuation* then, float progress)
{
    SetPending(then);
    CreateProgress(progress);
    StartReveal(kUnlockTrigger);
}

void LevelTile::RevealResult(bool goalA, bool goalB, bool goalC, int32_t medals, Continuation* then, float bestTime)
{
    SetPending(then);
    CreateResult(goalA, goalB, goalC, medals, bestTime);
    StartReveal(kResultTrigger);
}

void LevelTile::RevealSpecialCompleted(Continuation* then)
{
    SetPending(then);
    CreateChild(specialCompletedPrefab, get_transform());
    StartReveal(kSpecialCompletedTrigger);
}

void LevelTile::RevealGoal(int32_t goal, Continuation* then)
{
    // The continuation goes straight to the result overlay and bypasses `pending`; the overlay
    // must already exist, made by Setup or RevealResult.
    SceneSetup::Present(resultOverlay)->RevealGoal(goal, then);
}

void LevelTile::OnClicked()
{
    if (Clicked != nullptr)
        Clicked->Invoke();
}

void LevelTile::OnAnimationFinished()
{
    // The slot is emptied before the call because the continuation may start the next step on this
    // same tile; clearing it afterwards would wipe that step's continuation. With nothing pending,
    // the event has no effect.
    Continuation* then = pending;
    pending = nullptr;
    if (then != nullptr)
        then->Invoke();
}

void LevelTile::ShowLeaderboard(managed::String* id, bool cacheOnly)
{
    if (!SceneSetup::IsLive(leaderboardPanel))
    {
        RadirEngine::GameObject* made = CreateChild(leaderboardPanelPrefab, get_transform());
        leaderboardPanel = SceneSetup::Present(made->GetComponent<LevelLeaderboardPanel>());
        // Place calls ApplyFocus only when the focus changes, so a panel made while the strip is
        // at rest has to be given the current alpha here.
        if (lastFocus > -1.0f)
            ApplyFocus(lastFocus);
        leaderboardId = id;
        leaderboardPanel->add_OpenRequested(HandlerOf<Continuation>(this, "OnLeaderboardOpenRequested", 0));
    }
    leaderboardPanel->Show(id, cacheOnly);
}

void LevelTile::OnLeaderboardOpenRequested()
{
    if (LeaderboardRequested != nullptr)
        LeaderboardRequested->Invoke(leaderboardId);
}

void LevelTile::RefreshFocus()
{
    if (lastFocus > -1.0f)
        ApplyFocus(lastFocus);
}

float LevelTile::FocusAt(float viewportX)
{
    // An x of 0.5 gives 1, 0.75 gives 0.5, and 1.0 or 1.3 gives 0.
    return 1.0f - Mathf::ClampUnit(std::fabs(viewportX - 0.5f) * 2.0f);
}

void LevelTile::ApplyFocus(float f)
{
    // With the defaults of 0.8 and 80, focus 0.5 gives t 0.25, scale 0.85 and raise 60.
    const float t = f * f;
    const float s = Mathf::Interpolate(minScale, 1.0f, t);
    const float raise = Mathf::Interpolate(edgeRaise, 0.0f, t);
    RadirEngine::Transform* own = get_transform();
    own->set_localScale({s, s, 1.0f});
    own->set_localPosition({basePosition.x, basePosition.y + raise, basePosition.z});
    // Alpha stays 0 up to focus 0.5 and then climbs to 1: focus 0.75 gives 0.5.
    const float alpha = Mathf::ClampUnit(2.0f * f - 1.0f);
    if (SceneSetup::IsLive(canvasGroup))
        canvasGroup->set_alpha(alpha);
    if (SceneSetup::IsLive(leaderboardPanel))
        leaderboardPanel->SetAlpha(alpha);
}

void LevelTile::SetDetached(bool value)
{
    detached = value;
    if (SceneSetup::IsLive(animator))
        animator->set_enabled(!value);
    if (SceneSetup::IsLive(canvasGroup))
    {
        canvasGroup->set_blocksRaycasts(!value);
        canvasGroup->set_interactable(!value);
    }
    RadirEngine::Transform* own = get_transform();
    if (value)
    {
        // The parent is read before the tile is unparented, since both Update and the later return
        // to the strip depend on it.
        savedParent = own->get_parent();
        own->SetParent(nullptr, false);
    }
    else
    {
        own->SetParent(savedParent, false);
    }
}

void LevelTile::Place(float viewportX)
{
    // Focus comes before detaching, so a tile that jumps from the centre to x 1.5 in one frame is
    // first set to focus 0 and then leaves. Once detached it needs no focus work.
    if (!detached)
    {
        const float f = FocusAt(viewportX);
        if (f != lastFocus)
        {
            lastFocus = f;
            ApplyFocus(f);
        }
    }
    // With a margin of 0.2 the tile stays attached from -0.2 to 1.2, so a returning tile is back
    // under its parent at 1.1, before its centre point reaches the viewport.
    const bool outside = viewportX < -kDetachMargin || viewportX > 1.0f + kDetachMargin;
    if (!detached && outside)
        SetDetached(true);
    else if (detached && !outside)
        SetDetached(false);
}

// The tile's place as its parent lays it out, also while detached: the saved parent still scrolls
// with the strip and the local position is kept.
void LevelTile::Update()
{
    if (!SceneSetup::IsLive(viewCamera) || !SceneSetup::IsLive(savedParent))
        return;
    const Vector3 p = savedParent->TransformPoint(get_transform()->get_localPosition());
    Place(viewCamera->WorldToViewportPoint(p).x);
}

void LevelTile::add_Clicked(Continuation* handler)
{
    Clicked = CombinedHandler(Clicked, handler, true);
}

void LevelTile::remove_Clicked(Continuation* handler)
{
    Clicked = CombinedHandler(Clicked, handler, false);
}

void LevelTile::add_LeaderboardRequested(IdEvent* handler)
{
    LeaderboardRequested = CombinedHandler(LeaderboardRequested, handler, true);
}

void LevelTile::remove_LeaderboardRequested(IdEvent* handler)
{
    LeaderboardRequested = CombinedHandler(LeaderboardRequested, handler, false);
}

// Only tile and target are fixed here; the start value and duration are taken at the first
// MoveNext, from the fill shown at that moment.
LevelTileFill* LevelTileFill::New(LevelTile* tile, float target)
{
    auto* fill = managed::New<LevelTileFill>();
    fill->tile = tile;
    fill->target = target;
    return fill;
}

// Equal ends have no duration: the fill ends at once instead of dividing 0 by 0 into a NaN fill.
bool LevelTileFill::MoveNext()
{
    // State runs from 0, not started, through 1, filling, to 2, finished; this check keeps
    // FinishFill from running again.
    if (state == 2)
        return false;
    if (state == 0)
    {
        if (SceneSetup::IsLive(tile->sound))
            tile->sound->PlaySound8();
        from = SceneSetup::IsLive(tile->progressOverlay) ? tile->progressOverlay->get_Fill() : 0.0f;
        duration = LevelTile::FillDuration(from, target);
        elapsed = 0.0f;
        state = 1;
    }
    // The value is drawn before time is added, so the first pass shows `from`. Going from 0.2 to
    // 0.6 takes 0.2 seconds, and at 0.1 elapsed the bar stands at 0.4.
    if (duration > 0.0f && elapsed <= duration)
    {
        if (SceneSetup::IsLive(tile->progressOverlay))
            tile->progressOverlay->SetFill(Mathf::Interpolate(from, target, elapsed / duration));
        elapsed += RadirEngine::Time::get_deltaTime();
        current_ = managed::New<RadirEngine::WaitForEndOfFrame>();
        return true;
    }
    // The fill is marked finished before FinishFill, because that call runs the continuation,
    // which may start other steps before it returns.
    state = 2;
    current_ = nullptr;
    tile->FinishFill(target);
    return false;
}

// ShowLeaderboard names OnLeaderboardOpenRequested by string when it builds its handler, so a
// rename has to change that string along with the entry here.
RADIR_MANAGED_CLASS(LevelTile, RadirEngine::MonoBehaviour, kGameNamespace, "LevelTile")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(nameText);
    RADIR_FIELD(numberText);
    RADIR_FIELD(specialBadge);
    RADIR_FIELD(resultPrefab);
    RADIR_FIELD(specialCompletedPrefab);
    RADIR_FIELD(lockPrefab);
    RADIR_FIELD(progressPrefab);
    RADIR_FIELD(leaderboardPanelPrefab);
    RADIR_FIELD(canvasGroup);
    RADIR_FIELD(minScale);
    RADIR_FIELD(edgeRaise);
    RADIR_FIELD(shownState).Private();
    RADIR_FIELD(basePosition).Private();
    RADIR_FIELD(viewCamera).Private();
    RADIR_FIELD(detached).Private();
    RADIR_FIELD(lastFocus).Private();
    RADIR_FIELD(savedParent).Private();
    RADIR_FIELD(lockOverlay).Private();
    RADIR_FIELD(progressOverlay).Private();
    RADIR_FIELD(resultOverlay).Private();
    RADIR_FIELD(leaderboardPanel).Private();
    RADIR_FIELD(leaderboardId).Private();
    RADIR_FIELD(sound).Private();
    RADIR_FIELD(pending).Private();
    RADIR_FIELD(Clicked).Private();
    RADIR_FIELD(LeaderboardRequested).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(Setup);
    RADIR_METHOD(AnimateProgress);
    RADIR_METHOD(RevealUnlock);
    RADIR_METHOD(RevealResult);
    RADIR_METHOD(RevealSpecialCompleted);
    RADIR_METHOD(RevealGoal);
    RADIR_METHOD(OnClicked);
    RADIR_METHOD(OnAnimationFinished);
    RADIR_METHOD(ShowLeaderboard);
    RADIR_METHOD(RefreshFocus);
    RADIR_METHOD(OnLeaderboardOpenRequested).Private();
    RADIR_METHOD(add_Clicked);
    RADIR_METHOD(remove_Clicked);
    RADIR_METHOD(add_LeaderboardRequested);
    RADIR_METHOD(remove_LeaderboardRequested);
}

RADIR_MANAGED_CLASS(LevelTileFill, managed::Object, kGameNamespace, "LevelTileFill")
{
    // AnimateProgress casts this type to IEnumerator without a compiler check, so the coroutine
    // depends on the type being described to the runtime as an enumerator.
    DescribeEnumerator(builder);
    RADIR_FIELD(tile).Private();
    RADIR_FIELD(from).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(current_).Private();
}
} // namespace Game
