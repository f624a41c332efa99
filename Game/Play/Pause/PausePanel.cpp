/*
 * Fills the goal rows from the stored level record and the counts passed in, drives the showing
 * and hiding through animator parameters, and turns button presses into events. `Show` notes the
 * real time at which the panel appeared, and `AcceptsInput` measures from it, so the delay works
 * while game time is stopped. Every button goes through that one test before its event is raised.
 */
#include "Game/Play/Pause/PausePanel.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"

#include <string>

namespace Game
{
namespace
{
// A press that comes too early is dropped, not kept for later.
void RaiseIfAccepted(const PausePanel* panel, PausePanel::Handler* handler)
{
    if (panel->AcceptsInput() && handler != nullptr)
        handler->Invoke();
}

void ShowGoal(GoalRow* row, bool achieved, int32_t collected, int32_t total)
{
    if (!SceneSetup::IsLive(row))
        return;
    row->SetAchieved(achieved);
    // The count is built only for a goal not yet achieved: 3 collected of 10 gives "3/10".
    if (!achieved)
        row->SetCountText(PausePanel::CountText(collected, total));
}
} // namespace

managed::String* PausePanel::CountText(int32_t collected, int32_t total)
{
    return managed::String::NewFromUTF8(std::to_string(collected) + "/" + std::to_string(total));
}

void PausePanel::Show(
    int32_t world, int32_t level, int32_t collectedA, int32_t totalA, int32_t collectedB, int32_t totalB)
{
    // A repeated call while shown refreshes the rows but keeps the first time, so it does not lock
    // the buttons again.
    if (!shown)
    {
        shown = true;
        shownTime = RadirEngine::Time::get_realtimeSinceStartup();
    }
    ProgressStore* store = ProgressStore::get_Instance();
    LevelRecord* record = store->GetLevelRecord(world, level);
    LevelDefinition* definition = store->GetLevelDefinition(world, level);
    ShowGoal(rowA, record->Goal(LevelRecord::kGoalA), collectedA, totalA);
    ShowGoal(rowB, record->Goal(LevelRecord::kGoalB), collectedB, totalB);
    if (SceneSetup::IsLive(rowC))
    {
        // The third goal has no count; its extra mark shows for as long as the record's
        // `HasGoalsAB` is false.
        rowC->SetExtraMark(!record->HasGoalsAB());
        rowC->SetAchieved(record->Goal(LevelRecord::kGoalC));
    }
    // The rows and `shown` are already set, so a panel without an animator still answers its
    // buttons.
    if (!SceneSetup::IsLive(animator))
        return;
    animator->SetBool(managed::String::NewFromUTF8(kShownParameter), true);
    // A level without a definition is shown as an ordinary one.
    if (definition != nullptr && definition->isSpecial)
        animator->SetTrigger(managed::String::NewFromUTF8(kSpecialTrigger));
    // Has to follow the parameter changes above, because this step is what makes the animator act
    // on them.
    animator->Update(kAnimatorStep);
}

void PausePanel::Hide()
{
    if (!shown)
        return;
    // Cleared at once, so the buttons stop answering while the hiding animation still plays.
    shown = false;
    if (SceneSetup::IsLive(animator))
        animator->SetBool(managed::String::NewFromUTF8(kShownParameter), false);
}

bool PausePanel::AcceptsInput() const
{
    // The comparison is strict. For a panel shown at 20.0 s, a press at 20.4 s is refused and one
    // at 20.6 s is accepted.
    return shown && RadirEngine::Time::get_realtimeSinceStartup() - shownTime > kInputDelay;
}

void PausePanel::OnQuitButton()
{
    RaiseIfAccepted(this, QuitPressed);
}

void PausePanel::OnRestartButton()
{
    RaiseIfAccepted(this, RestartPressed);
}

void PausePanel::OnResumeButton()
{
    RaiseIfAccepted(this, ResumePressed);
}

void PausePanel::add_QuitPressed(Handler* handler)
{
    QuitPressed = CombinedHandler(QuitPressed, handler, true);
}

void PausePanel::remove_QuitPressed(Handler* handler)
{
    QuitPressed = CombinedHandler(QuitPressed, handler, false);
}

void PausePanel::add_RestartPressed(Handler* handler)
{
    RestartPressed = CombinedHandler(RestartPressed, handler, true);
}

void PausePanel::remove_RestartPressed(Handler* handler)
{
    RestartPressed = CombinedHandler(RestartPressed, handler, false);
}

void PausePanel::add_ResumePressed(Handler* handler)
{
    ResumePressed = CombinedHandler(ResumePressed, handler, true);
}

void PausePanel::remove_ResumePressed(Handler* handler)
{
    ResumePressed = CombinedHandler(ResumePressed, handler, false);
}

RADIR_MANAGED_CLASS(PausePanel, RadirEngine::MonoBehaviour, kGameNamespace, "PausePanel")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(rowA);
    RADIR_FIELD(rowB);
    RADIR_FIELD(rowC);
    RADIR_FIELD(shown).Private();
    RADIR_FIELD(shownTime).Private();
    RADIR_FIELD(QuitPressed).Private();
    RADIR_FIELD(RestartPressed).Private();
    RADIR_FIELD(ResumePressed).Private();
    RADIR_METHOD(Show);
    RADIR_METHOD(Hide);
    RADIR_METHOD(IsShown);
    RADIR_METHOD(AcceptsInput);
    RADIR_METHOD(OnQuitButton);
    RADIR_METHOD(OnRestartButton);
    RADIR_METHOD(OnResumeButton);
    RADIR_METHOD(add_QuitPressed);
    RADIR_METHOD(remove_QuitPressed);
    RADIR_METHOD(add_RestartPressed);
    RADIR_METHOD(remove_RestartPressed);
    RADIR_METHOD(add_ResumePressed);
    RADIR_METHOD(remove_ResumePressed);
    RADIR_METHOD(CountText);
}
} // namespace Game
