#pragma once

#include "Game/Flow/Results/LeaderboardText.h"
#include "Game/Flow/Screens/LeaderboardScoreCache.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A completed level's leaderboard under its tile: the top list and the list around the player,
// one shown at a time by two tabs whose choice is the saved `OptionChoice` setting (shared by
// every panel). Answers for an id no longer current, or after the panel is gone, are dropped.
struct LevelLeaderboardPanel : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;
    static constexpr const char* kLoadingBool = "Loading";
    static constexpr const char* kShownBool = "Shown";
    static constexpr float kUnselectedAlpha = 0.3f;

    RadirEngine::CanvasGroup* canvasGroup;
    RadirEngine::UI::Text* namesText;
    RadirEngine::UI::Text* scoresText;
    RadirEngine::UI::Selectable* topTab;
    RadirEngine::UI::Selectable* aroundTab;
    RadirEngine::Animator* animator;
    managed::String* currentId;
    managed::String* topNames;
    managed::String* topScores;
    managed::String* aroundNames;
    managed::String* aroundScores;
    Handler* OpenRequested;

    void Awake();
    void Start();
    void OnDestroy();

    void Show(managed::String* id, bool cacheOnly);
    void SetAlpha(float a);
    managed::String* get_CurrentId() const { return currentId; }
    void OnTopTabPressed();
    void OnAroundTabPressed();
    void OnOpenPressed();
    void OnHidden();
    void Refresh();
    void OnOptionChoiceChanged(int32_t choice);
    void add_OpenRequested(Handler* handler);
    void remove_OpenRequested(Handler* handler);
    // The names (rank and name) and scores texts of a list.
    static void BuildTexts(
        managed::ArrayOf<LeaderboardEntry*>* entries, managed::String*& names, managed::String*& scores);

    void Answer(bool failed, managed::String* id, const LevelScores* scores);

private:
    static void SetTabAlpha(RadirEngine::UI::Selectable* tab, float alpha);
    void SetBool(const char* name, bool value);
};
RADIR_MANAGED_TYPE(LevelLeaderboardPanel);
} // namespace Game
