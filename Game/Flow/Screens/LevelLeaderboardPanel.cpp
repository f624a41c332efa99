/*
 * Asks the leaderboard score cache for a level's scores, turns both lists into texts when they
 * arrive and displays the one the saved option picks. Show notes the id and sends the request;
 * Answer drops replies for another id, builds the texts and calls Refresh. The tabs only write the
 * option, and its change event, subscribed from Start to OnDestroy, brings about the Refresh. The
 * animator is enabled for a request and disabled again after a failure or by OnHidden.
 */
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Results/LeaderboardPanel.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/GCHandle.h"

#include <memory>
#include <string>

namespace Game
{
namespace
{
constexpr float kPanelAnimatorNudge = 0.01f;

// Start and OnDestroy both get their handler here, so the removal names the same target and method
// as the subscription.
GameSettings::IntChanged* ChoiceHandler(LevelLeaderboardPanel* panel)
{
    return HandlerOf<GameSettings::IntChanged>(panel, "OnOptionChoiceChanged", 1);
}

bool SameText(managed::String* a, managed::String* b)
{
    // The first test also covers two nulls; one null alone never matches.
    return a == b || (a != nullptr && b != nullptr && a->View() == b->View());
}
} // namespace

void LevelLeaderboardPanel::Awake()
{
    // The animator is not among these checks: its uses test it with IsLive instead.
    SceneSetup::Require(canvasGroup, this, "canvasGroup");
    SceneSetup::Require(namesText, this, "namesText");
    SceneSetup::Require(scoresText, this, "scoresText");
    SceneSetup::Require(topTab, this, "topTab");
    SceneSetup::Require(aroundTab, this, "aroundTab");
}

void LevelLeaderboardPanel::Start()
{
    // The event reports only later changes, so the current choice is applied once by hand.
    Refresh();
    GameSettings::add_OptionChoiceChanged(ChoiceHandler(this));
}

void LevelLeaderboardPanel::OnDestroy()
{
    GameSettings::remove_OptionChoiceChanged(ChoiceHandler(this));
}

void LevelLeaderboardPanel::OnOptionChoiceChanged(int32_t)
{
    Refresh();
}

void LevelLeaderboardPanel::SetBool(const char* name, bool value)
{
    if (SceneSetup::IsLive(animator))
        animator->SetBool(managed::String::NewFromUTF8(name), value);
}

// The panel and the id wait in handles for an answer that may come later or never (a cache-only
// ask without fresh scores): they are let go when the cache drops the callback, answered or not.
namespace
{
struct PendingShow
{
    uint32_t panel;
    uint32_t id;
    PendingShow(managed::Object* p, managed::Object* i)
        : panel(managed::GCHandle::NewPinned(p))
        , id(managed::GCHandle::NewPinned(i))
    {
    }
    ~PendingShow()
    {
        managed::GCHandle::Free(panel);
        managed::GCHandle::Free(id);
    }
    // A copy would free the same two handles twice.
    PendingShow(const PendingShow&) = delete;
    PendingShow& operator=(const PendingShow&) = delete;
};
} // namespace

void LevelLeaderboardPanel::Show(managed::String* id, bool cacheOnly)
{
    // A failed answer or OnHidden may have left the animator disabled.
    if (SceneSetup::IsLive(animator))
        animator->set_enabled(true);
    // A cache-only ask may never be answered, and then nothing would clear the loading flag.
    if (!cacheOnly)
        SetBool(kLoadingBool, true);
    // Must be set before the request: the cache can answer inside LoadScores, and Answer compares
    // against this id.
    currentId = id;
    // std::function needs a callback that can be copied, so its copies share one PendingShow; the
    // last copy to go frees the handles.
    auto pending = std::make_shared<PendingShow>(this, id);
    GetLeaderboardScoreCache().LoadScores(id != nullptr ? id->ToUTF8() : std::string(), cacheOnly,
        [pending](bool failed, const std::string&, const LevelScores* scores)
        {
            auto* panel = static_cast<LevelLeaderboardPanel*>(managed::GCHandle::GetTarget(pending->panel));
            auto* asked = static_cast<managed::String*>(managed::GCHandle::GetTarget(pending->id));
            if (panel != nullptr && SceneSetup::IsLive(panel))
                panel->Answer(failed, asked, scores);
        });
}

void LevelLeaderboardPanel::Answer(bool failed, managed::String* id, const LevelScores* scores)
{
    // Compared by characters, since two Show calls may pass different string objects for one id.
    // After Show for A and then B, a late answer for A stops here and the loading flag stays on
    // for B.
    if (!SameText(id, currentId))
        return;
    SetBool(kLoadingBool, false);
    // A disabled animator no longer advances, so this small step lets it take in the cleared
    // loading flag before the failure path turns it off.
    if (SceneSetup::IsLive(animator))
        animator->Update(kPanelAnimatorNudge);
    if (failed || scores == nullptr)
    {
        if (SceneSetup::IsLive(animator))
            animator->set_enabled(false);
        return;
    }
    BuildTexts(LeaderboardPanel::EntriesOf(scores->top), topNames, topScores);
    BuildTexts(LeaderboardPanel::EntriesOf(scores->around), aroundNames, aroundScores);
    // The texts are put in place before the shown flag is raised, so the panel does not appear
    // with those of an earlier answer.
    Refresh();
    SetBool(kShownBool, true);
}

void LevelLeaderboardPanel::BuildTexts(
    managed::ArrayOf<LeaderboardEntry*>* entries, managed::String*& names, managed::String*& scores)
{
    std::u16string nameText;
    std::u16string scoreText;
    LeaderboardText::Build(entries, nameText, scoreText);
    names = managed::String::New(nameText);
    scores = managed::String::New(scoreText);
}

void LevelLeaderboardPanel::SetAlpha(float a)
{
    if (SceneSetup::IsLive(canvasGroup))
        canvasGroup->set_alpha(a);
}

void LevelLeaderboardPanel::OnTopTabPressed()
{
    GameSettings::set_OptionChoice(0);
}

void LevelLeaderboardPanel::OnAroundTabPressed()
{
    GameSettings::set_OptionChoice(1);
}

void LevelLeaderboardPanel::OnOpenPressed()
{
    if (OpenRequested != nullptr)
        OpenRequested->Invoke();
}

void LevelLeaderboardPanel::OnHidden()
{
    if (SceneSetup::IsLive(animator))
        animator->set_enabled(false);
}

void LevelLeaderboardPanel::SetTabAlpha(RadirEngine::UI::Selectable* tab, float alpha)
{
    if (!SceneSetup::IsLive(tab))
        return;
    RadirEngine::UI::SelectableColors colors = tab->GetStateColors();
    // Only the alpha changes, so the tab keeps its own normal tint. Copying that colour gives the
    // highlighted and disabled states the same look.
    colors.m_NormalColor.a = alpha;
    colors.m_HighlightedColor = colors.m_NormalColor;
    colors.m_DisabledColor = colors.m_NormalColor;
    tab->SetStateColors(colors);
}

void LevelLeaderboardPanel::Refresh()
{
    // The tabs store 0 and 1, but any nonzero choice counts as the list around the player.
    const bool around = GameSettings::get_OptionChoice() != 0;
    SetTabAlpha(topTab, around ? kUnselectedAlpha : 1.0f);
    SetTabAlpha(aroundTab, around ? 1.0f : kUnselectedAlpha);
    if (SceneSetup::IsLive(namesText))
        namesText->SetText(around ? aroundNames : topNames);
    if (SceneSetup::IsLive(scoresText))
        scoresText->SetText(around ? aroundScores : topScores);
}

void LevelLeaderboardPanel::add_OpenRequested(Handler* handler)
{
    // Combining delegates yields a new one instead of changing the old, so the result has to be
    // stored back.
    OpenRequested = CombinedHandler(OpenRequested, handler, true);
}

void LevelLeaderboardPanel::remove_OpenRequested(Handler* handler)
{
    OpenRequested = CombinedHandler(OpenRequested, handler, false);
}

RADIR_MANAGED_CLASS(LevelLeaderboardPanel, RadirEngine::MonoBehaviour, kGameNamespace, "LevelLeaderboardPanel")
{
    RADIR_FIELD(canvasGroup);
    RADIR_FIELD(namesText);
    RADIR_FIELD(scoresText);
    RADIR_FIELD(topTab);
    RADIR_FIELD(aroundTab);
    RADIR_FIELD(animator);
    RADIR_FIELD(currentId).Private();
    RADIR_FIELD(topNames).Private();
    RADIR_FIELD(topScores).Private();
    RADIR_FIELD(aroundNames).Private();
    RADIR_FIELD(aroundScores).Private();
    RADIR_FIELD(OpenRequested).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(Show);
    RADIR_METHOD(SetAlpha);
    RADIR_METHOD(get_CurrentId);
    RADIR_METHOD(OnTopTabPressed);
    RADIR_METHOD(OnAroundTabPressed);
    RADIR_METHOD(OnOpenPressed);
    RADIR_METHOD(OnHidden);
    RADIR_METHOD(Refresh);
    // ChoiceHandler asks for this method by its name and one argument, so both places must change
    // together.
    RADIR_METHOD(OnOptionChoiceChanged).Private();
    RADIR_METHOD(add_OpenRequested);
    RADIR_METHOD(remove_OpenRequested);
}
} // namespace Game
