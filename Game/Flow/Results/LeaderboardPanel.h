#pragma once

#include "Game/Flow/Results/LeaderboardText.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// The results' leaderboard: two lists (everyone, friends) in two tabs; the selected tab is the
// `OptionChoice` setting.
struct LeaderboardPanel : RadirEngine::MonoBehaviour
{
    using LoadedCallback = RadirEngine::Events::EventAction<bool>;
    static constexpr float kUnselectedAlpha = 0.3f;

    RadirEngine::UI::Text* namesText;
    RadirEngine::UI::Text* scoresText;
    RadirEngine::UI::Selectable* firstTab;
    RadirEngine::UI::Selectable* secondTab;
    managed::String* firstNames;
    managed::String* firstScores;
    managed::String* secondNames;
    managed::String* secondScores;
    managed::String* loadingId;

    // Asks the game service for the board's scores; `done` hears true once the lists are built,
    // false on a failure. Answers for another board or after the panel is gone are ignored.
    void Load(managed::String* leaderboardId, LoadedCallback* done);
    void Answer(managed::String* leaderboardId, LoadedCallback* done, const LeaderboardLists& lists);
    void Refresh();
    void SelectFirst();
    void SelectSecond();
    void OnOptionChoiceChanged(int32_t choice);

    void Awake() { Refresh(); }
    // The service's lines as the text builder takes them.
    static managed::ArrayOf<LeaderboardEntry*>* EntriesOf(const std::vector<LeaderboardLine>& lines);
    void OnEnable();
    void OnDisable();

private:
    static void SetTabAlpha(RadirEngine::UI::Selectable* tab, float alpha);
};
RADIR_MANAGED_TYPE(LeaderboardPanel);
} // namespace Game
