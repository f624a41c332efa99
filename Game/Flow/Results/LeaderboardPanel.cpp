/*
 * Loads a board's two lists, turns them into four ready strings (names and scores for each tab)
 * and shows the pair that the OptionChoice setting selects. Load sends the request, its callback
 * passes the lists to Answer, and Answer builds the strings and calls Refresh. The tab buttons
 * only write the setting; while the panel is enabled it listens for the change and redraws from
 * the stored strings, without a new request. loadingId ties an answer to the latest request, so a
 * late one for another board changes nothing.
 */
#include "Game/Flow/Results/LeaderboardPanel.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/GCHandle.h"

namespace Game
{
namespace
{
GameSettings::IntChanged* ChoiceHandler(LeaderboardPanel* panel)
{
    // Subscribing and unsubscribing both build their handler here, so the two always name the same
    // panel and method.
    return HandlerOf<GameSettings::IntChanged>(panel, "OnOptionChoiceChanged", 1);
}
} // namespace

void LeaderboardPanel::OnEnable()
{
    // Blanks only the labels, not the stored strings: the text returns with the next Refresh,
    // after a finished load or a choice change.
    for (RadirEngine::UI::Text* text : {namesText, scoresText})
    {
        if (SceneSetup::IsLive(text))
            text->SetText(managed::String::NewFromUTF8(""));
    }
    GameSettings::add_OptionChoiceChanged(ChoiceHandler(this));
}

void LeaderboardPanel::OnDisable()
{
    GameSettings::remove_OptionChoiceChanged(ChoiceHandler(this));
}

void LeaderboardPanel::OnOptionChoiceChanged(int32_t)
{
    // The argument is ignored because Refresh reads the setting itself.
    Refresh();
}

void LeaderboardPanel::SelectFirst()
{
    // No Refresh here: the redraw comes through OnOptionChoiceChanged.
    GameSettings::set_OptionChoice(0);
}

void LeaderboardPanel::SelectSecond()
{
    GameSettings::set_OptionChoice(1);
}

void LeaderboardPanel::SetTabAlpha(RadirEngine::UI::Selectable* tab, float alpha)
{
    if (!SceneSetup::IsLive(tab))
        return;
    // The colours are changed in a local copy, so nothing shows until SetStateColors; only the
    // alpha differs, the tab's own hue stays.
    RadirEngine::UI::SelectableColors colors = tab->GetStateColors();
    colors.m_NormalColor.a = alpha;
    colors.m_HighlightedColor.a = alpha;
    colors.m_PressedColor.a = alpha;
    tab->SetStateColors(colors);
}

void LeaderboardPanel::Refresh()
{
    // Any choice other than 1 shows the first list. Names and scores must switch together, since
    // their rows match line by line.
    const bool second = GameSettings::get_OptionChoice() == 1;
    if (SceneSetup::IsLive(namesText))
        namesText->SetText(second ? secondNames : firstNames);
    if (SceneSetup::IsLive(scoresText))
        scoresText->SetText(second ? secondScores : firstScores);
    SetTabAlpha(firstTab, second ? kUnselectedAlpha : 1.0f);
    SetTabAlpha(secondTab, second ? 1.0f : kUnselectedAlpha);
}

// The answer may come later: the panel is held by a handle meanwhile and checked for destruction.
void LeaderboardPanel::Load(managed::String* leaderboardId, LoadedCallback* done)
{
    // Set before the request, so that an answer delivered during the call already finds its board
    // current.
    loadingId = leaderboardId;
    // The callback captures handles, not pointers, and frees all three at its end, so the source
    // has to call it exactly once for each request.
    const uint32_t panelHandle = managed::GCHandle::NewPinned(this);
    const uint32_t idHandle = managed::GCHandle::NewPinned(leaderboardId);
    const uint32_t doneHandle = managed::GCHandle::NewPinned(done);
    GetLeaderboardSource().Load(leaderboardId != nullptr ? leaderboardId->ToUTF8() : std::string(),
        [panelHandle, idHandle, doneHandle](LeaderboardLists lists)
        {
            auto* panel = static_cast<LeaderboardPanel*>(managed::GCHandle::GetTarget(panelHandle));
            auto* id = static_cast<managed::String*>(managed::GCHandle::GetTarget(idHandle));
            auto* callback = static_cast<LoadedCallback*>(managed::GCHandle::GetTarget(doneHandle));
            // For a destroyed panel `done` is not invoked either, but the handles are still freed.
            if (panel != nullptr && SceneSetup::IsLive(panel))
                panel->Answer(id, callback, lists);
            for (uint32_t handle : {panelHandle, idHandle, doneHandle})
                managed::GCHandle::Free(handle);
        });
}

void LeaderboardPanel::Answer(managed::String* leaderboardId, LoadedCallback* done, const LeaderboardLists& lists)
{
    // The pointer test also accepts two nulls; the text test accepts the same id held in another
    // string object. After Load("a") and then Load("b"), the answer for "a" is dropped without
    // calling its `done`.
    const bool current = leaderboardId == loadingId
        || (leaderboardId != nullptr && loadingId != nullptr && leaderboardId->View() == loadingId->View());
    if (!current)
        return;
    if (lists)
    {
        std::u16string names;
        std::u16string scores;
        LeaderboardText::Build(EntriesOf(lists->first), names, scores);
        firstNames = managed::String::New(names);
        firstScores = managed::String::New(scores);
        // Build clears both buffers first, so the second list can reuse them once the first has
        // been copied into managed strings.
        LeaderboardText::Build(EntriesOf(lists->second), names, scores);
        secondNames = managed::String::New(names);
        secondScores = managed::String::New(scores);
        Refresh();
    }
    // The callback runs after Refresh, so on success its listener finds the new texts in place. A
    // failure keeps the earlier strings and reports false.
    if (done != nullptr)
        done->Invoke(static_cast<bool>(lists));
}

managed::ArrayOf<LeaderboardEntry*>* LeaderboardPanel::EntriesOf(const std::vector<LeaderboardLine>& lines)
{
    auto* entries = managed::ArrayOf<LeaderboardEntry*>::New(static_cast<int64_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        entries->Data()[i] = LeaderboardEntry::New(lines[i].rank, managed::String::New(lines[i].name),
            managed::String::New(lines[i].score), lines[i].isLocalPlayer);
    return entries;
}

RADIR_MANAGED_CLASS(LeaderboardPanel, RadirEngine::MonoBehaviour, kGameNamespace, "LeaderboardPanel")
{
    RADIR_FIELD(namesText);
    RADIR_FIELD(scoresText);
    RADIR_FIELD(firstTab);
    RADIR_FIELD(secondTab);
    RADIR_FIELD(firstNames).Private();
    RADIR_FIELD(firstScores).Private();
    RADIR_FIELD(secondNames).Private();
    RADIR_FIELD(secondScores).Private();
    RADIR_FIELD(loadingId).Private();
    RADIR_METHOD(Load);
    RADIR_METHOD(Refresh);
    RADIR_METHOD(SelectFirst);
    RADIR_METHOD(SelectSecond);
    RADIR_METHOD(OnOptionChoiceChanged).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
}
} // namespace Game
